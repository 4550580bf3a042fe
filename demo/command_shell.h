// The command shell: the framework lends the machine to the program named
// by COMSPEC and takes it back afterwards, with everything on the desktop
// intact and drawn again.
#pragma once

#include <string_view>

namespace codemo {

inline constexpr std::string_view SHELL_MESSAGE = "Type EXIT to return...";

// Stops the services, runs the shell in plain DOS text mode, restarts them
// (video shows its banner again) and redraws the application. A shell that
// cannot be run is not reported: the user is simply back.
void run_command_shell();

} // namespace codemo
