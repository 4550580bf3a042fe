#include "hosts/headless/headless_host.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/machine.h"

extern char** environ;

namespace hosts {

namespace {

constexpr int MAX_SLEEP_MS = 10;

// Runs `path` with stdin from /dev/null and waits for it: 128 + the signal
// when one ended it, -1 when it could not start.
int spawn_and_wait(const std::string& path, const std::vector<std::string>& args)
{
    std::vector<std::string> storage;
    storage.push_back(path);
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return -1;
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

} // namespace

HeadlessHost::HeadlessHost(ScriptRunner runner) : runner_(std::move(runner)) {}

void HeadlessHost::wait_for_input(pc::Machine& machine, int timeout_ms)
{
    switch (runner_.step(machine)) {
    case ScriptProgress::RUN_PROGRAM:
        return;
    case ScriptProgress::WAITING:
        // Only a real clock makes the script wait; time passes by itself.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::clamp(timeout_ms, 1, MAX_SLEEP_MS)));
        return;
    case ScriptProgress::QUIT:
    case ScriptProgress::FINISHED:
        script_ended_ = true;
        machine.power_off(runner_.exit_code());
    }
}

int HeadlessHost::run_host_program(pc::Machine&, const std::string& path, const std::vector<std::string>& args)
{
    std::fflush(nullptr);
    return spawn_and_wait(path, args);
}

// When the program ends before the script does, checks still to come
// would silently pass: that counts as a failure.
void HeadlessHost::power_off(pc::Machine&, int exit_code)
{
    bool checks_left = false;
    const auto& commands = runner_.commands();
    for (size_t i = runner_.next_command(); i < commands.size() && !script_ended_; ++i)
        checks_left = checks_left || commands[i].op == ScriptOp::EXPECT;
    if (checks_left)
        std::fprintf(stderr, "%s: the program ended before the script's checks\n", runner_.position().c_str());
    if ((runner_.has_failures() || checks_left) && exit_code == 0) {
        std::fflush(nullptr);
        std::_Exit(1);
    }
}

std::unique_ptr<pc::Host> make_headless_host(const LaunchOptions& options)
{
    ScriptRunner runner;
    if (!options.script_path.empty()) {
        std::string error;
        if (!runner.load_file(options.script_path, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return nullptr;
        }
    }
    return std::make_unique<HeadlessHost>(std::move(runner));
}

} // namespace hosts
