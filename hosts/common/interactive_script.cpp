/*
 * Passes the launcher's script text to the runner, then translates the runner's progress into
 * whether the program runs on or the host waits for its user.
 */
#include "hosts/common/interactive_script.h"

#include "platform/machine.h"

namespace hosts {

bool InteractiveScript::load(const LaunchOptions& options, std::string& error)
{
    running_ = false;
    if (options.script_path.empty())
        return true;
    if (!runner_.load_text(options.script_text, options.script_path, error))
        return false;
    running_ = true;
    return true;
}

bool InteractiveScript::step(pc::Machine& machine)
{
    if (!running_)
        return false;
    switch (runner_.step(machine)) {
    case ScriptProgress::RUN_PROGRAM:
        return true;
    case ScriptProgress::WAITING:
        return false;
    case ScriptProgress::QUIT:
        // Set before the power goes off, so is_quitting() already tells the reason; the case then
        // runs on to stop the script.
        quitting_ = true;
        machine.power_off(runner_.exit_code());
    case ScriptProgress::FINISHED:
        running_ = false;
        return false;
    }
    return false;
}

} // namespace hosts
