// PNG screenshots of the displayed picture, for scripts and hosts.
#pragma once

#include <string>

namespace pc {
class Machine;
}

namespace hosts {

// False when the file cannot be written.
bool write_screenshot(pc::Machine& machine, const std::string& path);

} // namespace hosts
