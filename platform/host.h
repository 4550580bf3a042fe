// What the machine asks of whoever shows it: a host (SDL window, terminal,
// headless runner) or a test. The platform knows nothing else about hosts.
#pragma once

#include <string>
#include <vector>

namespace pc {

class Machine;

class Host {
public:
    virtual ~Host() = default;

    // The program polled for input and none was pending. Feed the machine
    // (keyboard, mouse, clock) or wait up to `timeout_ms` for the user.
    virtual void wait_for_input(Machine& machine, int timeout_ms) = 0;

    // Called from interrupt points at most every few milliseconds of host
    // time, so a busy program still gets its screen shown and input read.
    virtual void service(Machine&) {}

    // DOS runs a host program for the guest (the command shell). The host
    // lends it the user's terminal if it has one; returns the exit code, or
    // -1 when the program could not be started.
    virtual int run_host_program(Machine& machine, const std::string& path, const std::vector<std::string>& args);

    // The machine is switched off (program exit or a script's quit).
    virtual void power_off(Machine&, int /*exit_code*/) {}
};

// A host for tests: never waits, runs nothing.
class NullHost : public Host {
public:
    void wait_for_input(Machine&, int) override {}
};

} // namespace pc
