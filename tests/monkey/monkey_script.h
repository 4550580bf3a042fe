// The monkey's input: a script in the headless host's language, drawn from
// a seed, so that a run is repeated exactly by its seed, and a failing run
// is handed on as the script that reproduces it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace monkey {

struct ScreenSize {
    int columns = 80;
    int rows = 30;  // VGA graphics with the 16-line font
};

// One command per entry (no line breaks inside), starting with the key
// that passes the banner: random keys (never Alt+X), typing, clicks of
// either button, double clicks, drags and waits, with a bias towards the
// menu bar and the status line, where the ways into the demo are.
std::vector<std::string> make_steps(uint64_t seed, size_t steps, ScreenSize screen = {});

// The steps as a script file, with a header comment naming the seed.
std::string script_text(uint64_t seed, const std::vector<std::string>& steps, size_t count);

} // namespace monkey
