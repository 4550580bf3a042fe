#include "platform/video_bios.h"

#include "platform/machine.h"

namespace pc {

VideoBios::VideoBios(Machine& machine) : machine_(machine) { (void)machine_; }
VideoBios::~VideoBios() = default;

} // namespace pc
