#include "platform/mouse_driver.h"

#include "platform/machine.h"

namespace pc {

MouseDriver::MouseDriver(Machine& machine) : machine_(machine) { (void)machine_; }
MouseDriver::~MouseDriver() = default;

} // namespace pc
