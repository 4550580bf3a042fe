// What every DOS function does with its registers: report success or an
// error the DOS way. The caller's strings and buffers are reached through
// "platform/caller_memory.h", which this brings along.
#pragma once

#include <cstdint>

#include "platform/caller_memory.h"
#include "platform/regs.h"

namespace pc {

inline void dos_fail(Regs& r, uint16_t error)
{
    r.ax = error;
    r.set_carry(true);
}

inline void dos_succeed(Regs& r)
{
    r.set_carry(false);
}

// The DOS error code closest to a failed host call's errno.
uint16_t dos_error_from_errno(int error);

} // namespace pc
