// The driver's replacement of the video BIOS interrupt while video runs:
// cursor shape, position and read are answered by the cursor emulation;
// every other function goes on to the BIOS.
#pragma once

#include "platform/memory.h"
#include "platform/regs.h"

namespace corvane {

void video_hook(pc::Regs& regs);

// The far address of the hook's routine (registered on first use).
pc::FarPtr video_hook_address();

} // namespace corvane
