// The host without a screen: a virtual clock (unless --clock=real) and an
// input script that drives the program; screen checks, dumps and
// screenshots come from the script. Tests and recorded demos run here.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hosts/common/launcher.h"
#include "hosts/common/script.h"
#include "platform/host.h"

namespace hosts {

class HeadlessHost : public pc::Host {
public:
    explicit HeadlessHost(ScriptRunner runner);

    void wait_for_input(pc::Machine& machine, int timeout_ms) override;
    int run_host_program(pc::Machine& machine, const std::string& path,
                         const std::vector<std::string>& args) override;
    void power_off(pc::Machine& machine, int exit_code) override;

    const ScriptRunner& runner() const { return runner_; }

private:
    ScriptRunner runner_;
    bool script_ended_ = false;  // the power-off is the script's own
};

// The factory for the launcher: the script is the one the launcher read.
std::unique_ptr<pc::Host> make_headless_host(const LaunchOptions& options, std::string& error);

} // namespace hosts
