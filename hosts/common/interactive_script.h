// An input script inside a host that a person uses (the terminal and the
// window): the script drives the program while it lasts, a `quit` in it
// switches the PC off, and once it has ended the user's input takes over.
#pragma once

#include <string>

#include "hosts/common/launcher.h"
#include "hosts/common/script.h"

namespace pc {
class Machine;
}

namespace hosts {

class InteractiveScript {
public:
    // The script the launcher read (none without --script); false (and
    // `error` set) when it does not parse.
    bool load(const LaunchOptions& options, std::string& error);

    // From the host's wait for input: true when the script gave the program
    // something (input, or time) and the program should run on at once;
    // false when the host should wait for its user as usual.
    bool step(pc::Machine& machine);

    bool running() const { return running_; }
    // Whether the power-off under way is the script's `quit`, not the program's end.
    bool is_quitting() const { return quitting_; }
    // See ScriptRunner::hold_reports.
    void hold_reports() { runner_.hold_reports(); }
    std::string take_held_reports() { return runner_.take_held_reports(); }

private:
    ScriptRunner runner_;
    bool running_ = false;
    bool quitting_ = false;
};

} // namespace hosts
