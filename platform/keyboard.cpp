#include "platform/keyboard.h"

#include "platform/machine.h"

namespace pc {

Keyboard::Keyboard(Machine& machine) : machine_(machine) { (void)machine_; }
Keyboard::~Keyboard() = default;

} // namespace pc
