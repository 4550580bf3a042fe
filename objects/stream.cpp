#include "objects/stream.h"

#include <algorithm>
#include <typeinfo>

#include "core/memory.h"
#include "core/runtime.h"
#include "objects/type_registry.h"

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
    if (length == 0 || !has_room())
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

// ---- objects ---------------------------------------------------------------

namespace {

// A class's identity in 16 bits, for `error_info`: on the real machine the
// offset of its table of virtual operations, here a digest of its type.
int16_t class_identity(const std::type_info& cls)
{
    return static_cast<int16_t>(cls.hash_code() & 0xFFFF);
}

} // namespace

bool Stream::has_room()
{
    if (status == STREAM_OK && memory_is_low())
        error(STREAM_READ_ERROR, 0);
    return status == STREAM_OK;
}

BaseObject* Stream::get()
{
    uint16_t type_id = read16();
    if (type_id == 0 || status != STREAM_OK)
        return nullptr;
    const StreamRegistration* record = find_registration(type_id);
    if (!record) {
        error(STREAM_GET_ERROR, static_cast<int16_t>(type_id));
        return nullptr;
    }
    if (object_depth_ >= MAX_OBJECT_NESTING) {
        error(STREAM_READ_ERROR, 0);
        return nullptr;
    }
    if (!has_room())
        return nullptr;
    ++object_depth_;
    BaseObject* object = record->load(*this);
    --object_depth_;
    if (!object) {
        // The heap refused the object, so its fields are still unread and
        // nothing after them can be found.
        error(STREAM_READ_ERROR, 0);
        return nullptr;
    }
    if (status != STREAM_OK) {
        // Fields past the failure were read as zeros: not an object anyone
        // should use.
        object->destroy();
        return nullptr;
    }
    return object;
}

void Stream::put(const BaseObject* object)
{
    if (!object) {
        write16(0);
        return;
    }
    const std::type_info& cls = typeid(*object);
    const StreamRegistration* record = find_registration(cls);
    if (!record) {
        error(STREAM_PUT_ERROR, class_identity(cls));
        return;
    }
    write16(record->type_id);
    // Once a write has failed the rest is dropped anyway; the walk through
    // the object's parts is spared.
    if (status == STREAM_OK)
        record->store(object, *this);
}

} // namespace corvane
