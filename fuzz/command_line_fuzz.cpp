// The command line: any arguments (the input, split at zero bytes) are
// options that parse or a message that says what is wrong, and every file
// argument asks for a viewer or the file dialog on a path DOS can take.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "demo/command_line.h"
#include "fuzz/fuzz_input.h"
#include "hosts/common/launcher.h"

namespace {

constexpr size_t MAX_ARGUMENTS = 32;
// An argument is cut to 79 characters before "*.*" goes after a backslash.
constexpr size_t MAX_REQUEST_PATH = 79 + 3;

// A current directory of C:\WORK for names that are not full paths.
std::string expand(std::string_view path)
{
    return "C:\\WORK\\" + std::string(path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> words = fuzz::split_at_zeros(data, size, MAX_ARGUMENTS);
    words.insert(words.begin(), "codemo");
    std::vector<const char*> argv;
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    argv.push_back(nullptr);

    for (bool sdl : {false, true}) {
        hosts::LaunchOptions options;
        hosts::ParseOutcome outcome =
            hosts::parse_command_line(static_cast<int>(words.size()), argv.data(), sdl, options);
        if (!outcome.run && outcome.exit_code != 0 && outcome.message.empty()) {
            std::fprintf(stderr, "fuzz: the command line was refused without a word\n");
            std::abort();
        }
        if (!outcome.run)
            continue;
        for (const std::string& argument : options.config.arguments) {
            codemo::OpenRequest r = codemo::open_request_for(argument, expand);
            if (r.kind == codemo::OpenRequest::Kind::FILE_DIALOG && r.path.size() > MAX_REQUEST_PATH) {
                std::fprintf(stderr, "fuzz: a pattern of %zu characters for the file dialog\n", r.path.size());
                std::abort();
            }
        }
    }
    return 0;
}
