// The input script parser: any text is a script, or refused with the file,
// the line and what is wrong; a script that parses parses the same again.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "hosts/common/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    hosts::ScriptRunner runner;
    bool loaded = runner.load_text(text, "fuzz.script", error);
    if (loaded != error.empty() || (!loaded && error.rfind("fuzz.script:", 0) != 0)) {
        std::fprintf(stderr, "fuzz: a script was %s with the message \"%s\"\n", loaded ? "taken" : "refused",
                     error.c_str());
        std::abort();
    }
    if (loaded) {
        hosts::ScriptRunner again;
        std::string second_error;
        if (!again.load_text(text, "fuzz.script", second_error) ||
            again.commands().size() != runner.commands().size()) {
            std::fprintf(stderr, "fuzz: a script parsed differently the second time\n");
            std::abort();
        }
    }
    return 0;
}
