// Runs a program of the host for the guest (DOS's execute on the command
// shell): the argument vector goes to the program as it is, never through
// a shell's parsing. Every host runs the command shell through this.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace hosts {

enum class ChildInput { TERMINAL, NONE };  // inherit our terminal, or read /dev/null

// Starts `path` with argv = {path, args...} and waits for it. While the
// child lives, `while_waiting` (when given) runs again and again, so that a
// window can keep answering; it should itself wait a little each time.
// Returns the exit code (128 + the signal when a signal ended it), or -1
// when it could not be started.
int run_host_program(const std::string& path, const std::vector<std::string>& args, ChildInput input,
                     const std::function<void()>& while_waiting = {});

} // namespace hosts
