#include "platform/dos.h"

#include "platform/machine.h"

namespace pc {

Dos::Dos(Machine& machine) : machine_(machine) { (void)machine_; }
Dos::~Dos() = default;

} // namespace pc
