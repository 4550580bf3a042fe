#include "platform/vga.h"

#include "platform/machine.h"

namespace pc {

Vga::Vga(Machine& machine) : machine_(machine) { (void)machine_; }
Vga::~Vga() = default;

} // namespace pc
