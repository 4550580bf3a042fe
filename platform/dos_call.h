// What every DOS function does with its registers: report success or an
// error the DOS way, and reach the caller's strings and buffers, which are
// in the memory image or, when `host_buffer` is set, in host memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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

// A zero-terminated string at seg:off or in `host_buffer`. False when it
// runs past `limit` characters without its terminator.
bool read_asciiz(const Regs& r, uint16_t seg, uint16_t off, std::string& out, size_t limit = 128);
std::string read_asciiz_at(uint32_t linear_address, size_t limit);

// The DOS error code closest to a failed host call's errno.
uint16_t dos_error_from_errno(int error);

// The caller's buffer at seg:off, or `host_buffer` when it is set.
void copy_to_caller(const Regs& r, uint16_t seg, uint16_t off, const void* data, size_t count);
void copy_from_caller(const Regs& r, uint16_t seg, uint16_t off, void* data, size_t count);

} // namespace pc
