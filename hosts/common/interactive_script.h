// An input script inside a host that a person uses (the terminal and the
// window): the script drives the program while it lasts, a `quit` in it
// switches the PC off, and once it has ended the user's input takes over.
#pragma once

#include <string>

#include "hosts/common/script.h"

namespace pc {
class Machine;
}

namespace hosts {

class InteractiveScript {
public:
    // An empty path means no script; false (and `error` set) when the
    // file cannot be read or parsed.
    bool load(const std::string& path, std::string& error);

    // From the host's wait for input: true when the script gave the program
    // something (input, or time) and the program should run on at once;
    // false when the host should wait for its user as usual.
    bool step(pc::Machine& machine);

    bool running() const { return running_; }

private:
    ScriptRunner runner_;
    bool running_ = false;
};

} // namespace hosts
