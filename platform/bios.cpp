#include "platform/bios.h"

#include "platform/machine.h"

namespace pc {

Bios::Bios(Machine& machine) : machine_(machine) { (void)machine_; }
Bios::~Bios() = default;

} // namespace pc
