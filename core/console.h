// Writing to the program's standard output through DOS, for the few
// messages that appear outside the screen of views (the shell's prompt).
#pragma once

#include <string_view>

namespace corvane {

// The characters of the string (at most 255) to handle 1; no line break.
void print_to_stdout(std::string_view text);

} // namespace corvane
