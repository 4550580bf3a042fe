/*
 * Gives services one way to reach a caller's data, choosing host memory when `host_buffer` is set
 * and the machine's image otherwise. The copies and the host string read take their bound from
 * caller_room.
 */
#include "platform/caller_memory.h"

#include <algorithm>
#include <cstring>

#include "platform/memory.h"

namespace pc {

size_t caller_room(const Regs& r, size_t count)
{
    // A size of 0 means unstated, not empty, so `count` then passes unchanged.
    if (r.host_buffer && r.host_buffer_size != 0)
        return std::min(count, r.host_buffer_size);
    return count;
}

bool read_asciiz(const Regs& r, uint16_t seg, uint16_t off, std::string& out, size_t limit)
{
    out.clear();
    if (r.host_buffer) {
        // The zero must come within the limit and within the buffer.
        const char* text = static_cast<const char*>(r.host_buffer);
        // One more than `limit` leaves room for the zero: with 128, a string of 128 characters
        // passes and one of 129 fails.
        size_t room = caller_room(r, limit + 1);
        size_t n = strnlen(text, room);
        if (n == room)
            return false;
        out.assign(text, n);
        return true;
    }
    uint32_t at = linear(seg, off);
    // Runs to `limit` inclusive for the same reason; on failure `out` keeps the characters read so
    // far.
    for (size_t i = 0; i <= limit; ++i) {
        char c = static_cast<char>(peek8(static_cast<uint32_t>(at + i)));
        if (c == 0)
            return true;
        out += c;
    }
    return false;
}

std::string read_asciiz_at(uint32_t linear_address, size_t limit)
{
    std::string out;
    // Unlike read_asciiz, a missing zero is no failure here: the text is cut at `limit`.
    for (size_t i = 0; i < limit; ++i) {
        char c = static_cast<char>(peek8(static_cast<uint32_t>(linear_address + i)));
        if (c == 0)
            break;
        out += c;
    }
    return out;
}

uint8_t caller_byte(const Regs& r, uint16_t seg, uint16_t off, size_t index)
{
    if (r.host_buffer)
        return static_cast<const uint8_t*>(r.host_buffer)[index];
    return peek8(static_cast<uint32_t>(linear(seg, off) + index));
}

size_t copy_to_caller(const Regs& r, uint16_t seg, uint16_t off, const void* data, size_t count)
{
    count = caller_room(r, count);
    if (count == 0)
        return 0;
    if (r.host_buffer)
        std::memcpy(r.host_buffer, data, count);
    else
        copy_to_image(linear(seg, off), data, count);
    return count;
}

size_t copy_from_caller(const Regs& r, uint16_t seg, uint16_t off, void* data, size_t count)
{
    count = caller_room(r, count);
    if (count == 0)
        return 0;
    if (r.host_buffer)
        std::memcpy(data, r.host_buffer, count);
    else
        copy_from_image(data, linear(seg, off), count);
    return count;
}

} // namespace pc
