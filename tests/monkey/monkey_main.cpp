// The monkey: random input through the whole demo, seed after seed, each
// run in a child process on a fresh PC with the invariants checked as it
// goes. A failing seed leaves the script that reproduces it.
//
//   codemo_monkey [--seed=S] [--seeds=N] [--steps=N] [--minutes=M]
//                 [--check-every=K] [--memory=KB] [--ega] [--out=DIR]
//                 [--replay=FILE] [--print]
//
// Seeds S, S+1, ... run for N seeds, or for M minutes when given; each
// run takes --steps random steps on a PC of --memory KB (default 640; a
// small one makes memory run out as windows pile up), with --ega on an EGA
// card's 80 x 25 screen rather than the VGA's 80 x 30. --replay runs one
// script (a reproducer) the same way, with the same checks; --print writes
// the first seed's script to standard output instead of running it.
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/monkey/monkey_run.h"
#include "tests/monkey/monkey_script.h"
#include "tests/monkey/sample_folder.h"

namespace {

namespace fs = std::filesystem;

struct Options {
    uint64_t seed = 1;
    uint64_t seeds = 1;
    size_t steps = 2000;
    double minutes = 0;
    size_t check_every = 250;
    int memory_kb = 640;
    bool ega = false;
    std::string out = ".";
    std::string replay;
    bool print = false;
};

bool parse_number(std::string_view text, double& value)
{
    try {
        size_t used = 0;
        value = std::stod(std::string(text), &used);
        return used == text.size() && value >= 0;
    } catch (...) {
        return false;
    }
}

bool parse_options(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        size_t eq = arg.find('=');
        std::string_view key = arg.substr(0, eq);
        std::string_view value = eq == std::string_view::npos ? std::string_view() : arg.substr(eq + 1);
        double number = 0;
        bool numeric = parse_number(value, number);
        if (key == "--seed" && numeric)
            options.seed = static_cast<uint64_t>(number);
        else if (key == "--seeds" && numeric && number >= 1)
            options.seeds = static_cast<uint64_t>(number);
        else if (key == "--steps" && numeric && number >= 1)
            options.steps = static_cast<size_t>(number);
        else if (key == "--minutes" && numeric)
            options.minutes = number;
        else if (key == "--check-every" && numeric && number >= 1)
            options.check_every = static_cast<size_t>(number);
        else if (key == "--memory" && numeric && number >= 128 && number <= 640)
            options.memory_kb = static_cast<int>(number);
        else if (key == "--out" && !value.empty())
            options.out = value;
        else if (key == "--replay" && !value.empty())
            options.replay = value;
        else if (arg == "--ega")
            options.ega = true;
        else if (arg == "--print")
            options.print = true;
        else {
            std::fprintf(stderr, "codemo_monkey: bad option %s\n", argv[i]);
            return false;
        }
    }
    return true;
}

monkey::ScreenSize screen_of(const Options& options)
{
    return options.ega ? monkey::ScreenSize{80, 25} : monkey::ScreenSize{80, 30};
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Outcome {
    bool passed = false;
    uint64_t steps_done = 0;
};

// Runs one script in a child and waits for it; the child's own messages
// say what went wrong.
Outcome run_child(const std::string& script, const Options& options, const std::string& name)
{
    auto* progress = static_cast<monkey::Progress*>(
        mmap(nullptr, sizeof(monkey::Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    if (progress == MAP_FAILED) {
        std::perror("codemo_monkey: mmap");
        std::exit(2);
    }
    *progress = {};
    fs::path folder = fs::temp_directory_path() / ("codemo-monkey-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(folder);
    invariants::fill_sample_folder(folder.string());

    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0) {
        std::perror("codemo_monkey: fork");
        std::exit(2);
    }
    if (child == 0) {
        monkey::RunOptions run;
        run.script = script;
        run.check_every = options.check_every;
        run.memory_kb = options.memory_kb;
        run.ega = options.ega;
        run.folder = folder.string();
        run.progress = progress;
        monkey::run_in_this_process(run);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    Outcome outcome;
    outcome.passed = WIFEXITED(status) && WEXITSTATUS(status) == monkey::RUN_PASSED;
    outcome.steps_done = progress->steps_done;
    munmap(progress, sizeof(monkey::Progress));
    if (!outcome.passed) {
        if (WIFSIGNALED(status))
            std::fprintf(stderr, "monkey: %s: killed by signal %d\n", name.c_str(), WTERMSIG(status));
        else
            std::fprintf(stderr, "monkey: %s: exit code %d\n", name.c_str(), WEXITSTATUS(status));
        std::fprintf(stderr, "monkey: its folder is kept: %s\n", folder.c_str());
    } else {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    return outcome;
}

// The steps up to the one that was running when the fault showed, as a
// script file; short ones are printed whole.
void report_reproducer(const std::vector<std::string>& steps, uint64_t seed, uint64_t steps_done,
                       const Options& options)
{
    size_t count = std::min<size_t>(steps.size(), static_cast<size_t>(steps_done) + 1);
    std::string text = monkey::script_text(seed, steps, count);
    fs::path path = fs::path(options.out) / ("monkey-seed-" + std::to_string(seed) + ".txt");
    std::ofstream(path, std::ios::binary) << text;
    std::fprintf(stderr, "monkey: seed %llu fails; the script that reproduces it is %s (%zu steps)\n",
                 static_cast<unsigned long long>(seed), fs::absolute(path).c_str(), count);
    std::fprintf(stderr, "monkey: replay it with: codemo_monkey --replay=%s --check-every=%zu --memory=%d%s\n",
                 fs::absolute(path).c_str(), options.check_every, options.memory_kb, options.ega ? " --ega" : "");
    constexpr size_t PRINTED_WHOLE = 400;
    if (count <= PRINTED_WHOLE) {
        std::fputs(text.c_str(), stderr);
    } else {
        std::fprintf(stderr, "... its last steps:\n");
        for (size_t i = count - 20; i < count; ++i)
            std::fprintf(stderr, "%s\n", steps[i].c_str());
    }
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse_options(argc, argv, options))
        return 2;

    if (options.print) {
        std::vector<std::string> steps = monkey::make_steps(options.seed, options.steps, screen_of(options));
        std::fputs(monkey::script_text(options.seed, steps, steps.size()).c_str(), stdout);
        return 0;
    }
    if (!options.replay.empty()) {
        std::string script = read_file(options.replay);
        if (script.empty()) {
            std::fprintf(stderr, "codemo_monkey: %s: no script there\n", options.replay.c_str());
            return 2;
        }
        Outcome outcome = run_child(script, options, "replay");
        std::printf("monkey: replay %s\n", outcome.passed ? "passed" : "failed");
        return outcome.passed ? 0 : 1;
    }

    auto start = std::chrono::steady_clock::now();
    auto elapsed_s = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    uint64_t runs = 0, failed = 0, total_steps = 0;
    for (uint64_t seed = options.seed;; ++seed) {
        if (options.minutes > 0 ? elapsed_s() >= options.minutes * 60 : runs >= options.seeds)
            break;
        std::vector<std::string> steps = monkey::make_steps(seed, options.steps, screen_of(options));
        Outcome outcome = run_child(monkey::script_text(seed, steps, steps.size()), options,
                                    "seed-" + std::to_string(seed));
        ++runs;
        total_steps += outcome.passed ? steps.size() : outcome.steps_done;
        if (!outcome.passed) {
            ++failed;
            report_reproducer(steps, seed, outcome.steps_done, options);
        }
    }
    double seconds = elapsed_s();
    std::printf("monkey: %llu seeds from %llu with %d KB%s, %llu steps in %.1f s (%.0f steps/s), %llu failed\n",
                static_cast<unsigned long long>(runs), static_cast<unsigned long long>(options.seed), options.memory_kb,
                options.ega ? " on EGA" : "",
                static_cast<unsigned long long>(total_steps), seconds, seconds > 0 ? total_steps / seconds : 0.0,
                static_cast<unsigned long long>(failed));
    std::printf("%llu passed, %llu failed\n", static_cast<unsigned long long>(runs - failed),
                static_cast<unsigned long long>(failed));
    return failed == 0 ? 0 : 1;
}
