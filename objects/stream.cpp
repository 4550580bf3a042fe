#include "objects/stream.h"

#include <algorithm>

#include "core/runtime.h"

namespace corvane {

void Stream::error(int16_t code, int16_t info)
{
    status = code;
    error_info = info;
}

void Stream::flush()
{
}

int32_t Stream::get_pos()
{
    run_error(RTE_ABSTRACT_CALL);
}

int32_t Stream::get_size()
{
    run_error(RTE_ABSTRACT_CALL);
}

void Stream::read(void*, uint16_t)
{
    run_error(RTE_ABSTRACT_CALL);
}

void Stream::seek(int32_t)
{
    run_error(RTE_ABSTRACT_CALL);
}

void Stream::truncate()
{
    run_error(RTE_ABSTRACT_CALL);
}

void Stream::write(const void*, uint16_t)
{
    run_error(RTE_ABSTRACT_CALL);
}

// The helpers assemble values byte by byte so that the stored form is
// little-endian whatever the host is.
uint8_t Stream::read8()
{
    uint8_t b = 0;
    read(&b, 1);
    return b;
}

uint16_t Stream::read16()
{
    uint8_t b[2] = {};
    read(b, 2);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

int16_t Stream::read_int16()
{
    return static_cast<int16_t>(read16());
}

uint32_t Stream::read32()
{
    uint8_t b[4] = {};
    read(b, 4);
    return uint32_t{b[0]} | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) | (uint32_t{b[3]} << 24);
}

bool Stream::read_bool()
{
    return read8() != 0;
}

void Stream::write8(uint8_t value)
{
    write(&value, 1);
}

void Stream::write16(uint16_t value)
{
    uint8_t b[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    write(b, 2);
}

void Stream::write_int16(int16_t value)
{
    write16(static_cast<uint16_t>(value));
}

void Stream::write32(uint32_t value)
{
    uint8_t b[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                    static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    write(b, 4);
}

void Stream::write_bool(bool value)
{
    write8(value ? 1 : 0);
}

OwnedString* Stream::read_str()
{
    uint8_t length = read8();
    if (length == 0)
        return nullptr;
    OwnedString* s = new_string(length);
    if (s) {
        read(s->chars(), length);
    } else {
        // Without a block the characters must still be consumed, or every
        // later field would be read from the wrong place.
        char discard[MAX_STRING_LENGTH];
        read(discard, length);
    }
    return s;
}

void Stream::write_str(const OwnedString* s)
{
    write_str(text_of(s));
}

void Stream::write_str(std::string_view text)
{
    // The length byte and the characters go out in one write.
    uint8_t block[MAX_STRING_LENGTH + 1];
    size_t length = std::min(text.size(), size_t{MAX_STRING_LENGTH});
    block[0] = static_cast<uint8_t>(length);
    std::copy_n(text.data(), length, block + 1);
    write(block, static_cast<uint16_t>(length + 1));
}

} // namespace corvane
