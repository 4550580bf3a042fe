#include "hosts/headless/headless_host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "hosts/common/host_program.h"
#include "hosts/common/screen_text.h"
#include "platform/machine.h"

namespace hosts {

HeadlessHost::HeadlessHost(ScriptRunner runner) : runner_(std::move(runner)) {}

void HeadlessHost::wait_for_input(pc::Machine& machine, int timeout_ms)
{
    switch (runner_.step(machine)) {
    case ScriptProgress::RUN_PROGRAM:
        return;
    case ScriptProgress::WAITING:
        // Only a real clock makes the script wait, and what it waits for is
        // always a tick: the machine's timeout ends when the next one is due.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::max(timeout_ms, 1)));
        return;
    case ScriptProgress::QUIT:
    case ScriptProgress::FINISHED:
        script_ended_ = true;
        machine.power_off(runner_.exit_code());
    }
}

int HeadlessHost::run_host_program(pc::Machine&, const std::string& path, const std::vector<std::string>& args)
{
    // Nobody can type to the program here: it reads an empty input.
    std::fflush(nullptr);
    return hosts::run_host_program(path, args, ChildInput::NONE);
}

// When the program ends before the script does, checks still to come
// would silently pass: that counts as a failure.
void HeadlessHost::power_off(pc::Machine& machine, int exit_code)
{
    if (!script_ended_) {
        std::string text = text_screen_left(machine);
        std::fwrite(text.data(), 1, text.size(), stdout);
    }
    bool checks_left = false;
    const auto& commands = runner_.commands();
    for (size_t i = runner_.next_command(); i < commands.size() && !script_ended_; ++i)
        checks_left = checks_left || commands[i].op == ScriptOp::EXPECT;
    if (checks_left)
        std::fprintf(stderr, "%s: the program ended before the script's checks\n", runner_.position().c_str());
    if ((runner_.has_failures() || checks_left) && exit_code == 0) {
        std::fflush(nullptr);
        std::_Exit(1);
    }
}

std::unique_ptr<pc::Host> make_headless_host(const LaunchOptions& options, std::string& error)
{
    ScriptRunner runner;
    if (!options.script_path.empty() && !runner.load_text(options.script_text, options.script_path, error))
        return nullptr;
    return std::make_unique<HeadlessHost>(std::move(runner));
}

} // namespace hosts
