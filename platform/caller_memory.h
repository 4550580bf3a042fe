// The strings and buffers a program hands to a BIOS or DOS service: at a
// far address in the memory image, or, when `Regs::host_buffer` is set, in
// host memory, bounded by `Regs::host_buffer_size` when the caller gives it.
// Every service reaches them here, so no service reads or writes past them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/regs.h"

namespace pc {

// How many of `count` bytes the caller's buffer can hold: all of them in
// the image (addresses wrap at 1 MiB), at most `host_buffer_size` in a host
// buffer that states its size.
size_t caller_room(const Regs& r, size_t count);

// A zero-terminated string at seg:off or in `host_buffer`. False when it
// runs past `limit` characters, or past the host buffer, without its zero.
bool read_asciiz(const Regs& r, uint16_t seg, uint16_t off, std::string& out, size_t limit = 128);
std::string read_asciiz_at(uint32_t linear_address, size_t limit);

// Byte `index` of the caller's buffer at seg:off (or in `host_buffer`);
// the caller has checked `index` against caller_room.
uint8_t caller_byte(const Regs& r, uint16_t seg, uint16_t off, size_t index);

// Copies to or from the caller's buffer at seg:off (or `host_buffer`), as
// many of `count` bytes as it holds; returns how many that was.
size_t copy_to_caller(const Regs& r, uint16_t seg, uint16_t off, const void* data, size_t count);
size_t copy_from_caller(const Regs& r, uint16_t seg, uint16_t off, void* data, size_t count);

} // namespace pc
