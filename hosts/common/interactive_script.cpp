#include "hosts/common/interactive_script.h"

#include "platform/machine.h"

namespace hosts {

bool InteractiveScript::load(const std::string& path, std::string& error)
{
    running_ = false;
    if (path.empty())
        return true;
    if (!runner_.load_file(path, error))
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
        machine.power_off(runner_.exit_code());
    case ScriptProgress::FINISHED:
        running_ = false;
        return false;
    }
    return false;
}

} // namespace hosts
