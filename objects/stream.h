// The base of every stream: a status word instead of stopping the program, the
// virtual read/write/seek operations that concrete streams supply, the typed
// little-endian helpers that load constructors and store operations use, and
// objects in their type envelope through the registry of storable classes.
#pragma once

#include <cstdint>
#include <string_view>

#include "objects/base_object.h"
#include "objects/owned_string.h"

namespace corvane {

// Status codes; `error_info` carries the detail named beside each.
inline constexpr int16_t STREAM_OK = 0;
inline constexpr int16_t STREAM_ERROR = -1;        // DOS refused an access: DOS error code
inline constexpr int16_t STREAM_INIT_ERROR = -2;   // opening or creating failed: DOS error code
inline constexpr int16_t STREAM_READ_ERROR = -3;   // read beyond the end: 0
inline constexpr int16_t STREAM_WRITE_ERROR = -4;  // fewer bytes written than asked: 0
inline constexpr int16_t STREAM_GET_ERROR = -5;    // type id not registered: the id
inline constexpr int16_t STREAM_PUT_ERROR = -6;    // class not registered: the class's identity

// Objects stored inside objects (groups in groups, menus in menus) go no
// deeper than this on reading; deeper is a damaged stream.
inline constexpr int MAX_OBJECT_NESTING = 32;

class Stream : public BaseObject {
public:
    // 0 while all is well; once set it stays, and the concrete streams then
    // read zeros, drop writes and report positions as -1.
    int16_t status = STREAM_OK;
    int16_t error_info = 0;

    Stream() = default;

    // Virtual operations in slot order; slot 0 is the destructor. The base
    // versions of get_pos..write are abstract: they stop the program with
    // run-time error 211.
    ~Stream() override = default;
    virtual void error(int16_t code, int16_t info);
    virtual void flush();
    virtual int32_t get_pos();
    virtual int32_t get_size();
    virtual void read(void* buffer, uint16_t count);
    virtual void seek(int32_t position);
    virtual void truncate();
    virtual void write(const void* buffer, uint16_t count);

    // Fixed-width fields, little-endian; a boolean is one byte, 0 or 1.
    uint8_t read8();
    uint16_t read16();
    int16_t read_int16();
    uint32_t read32();
    bool read_bool();
    void write8(uint8_t value);
    void write16(uint16_t value);
    void write_int16(int16_t value);
    void write32(uint32_t value);
    void write_bool(bool value);

    // The string form: a length byte, then the characters. Length 0 reads
    // back as the absent string; an absent or empty string writes one 0 byte.
    OwnedString* read_str();
    void write_str(const OwnedString* s);
    void write_str(std::string_view text);

    // Objects in their type envelope: the 16-bit type id of the object's
    // exact class, then its stored fields; the id 0 alone is the null
    // object. An id nobody registered gives STREAM_GET_ERROR with the id
    // and null; an object of a class nobody registered is not written at
    // all and gives STREAM_PUT_ERROR with the class's identity.
    //
    // `get` never hands out a damaged object: one whose fields could not all
    // be read is destroyed and gives null, the stream's status saying why.
    // Nesting beyond MAX_OBJECT_NESTING, and an object met while memory is
    // low, are refused with STREAM_READ_ERROR before anything is built.
    BaseObject* get();
    void put(const BaseObject* object);

    // An object that must be a T where it is read (a window on the desktop,
    // a view in a group): anything else is destroyed and counts as a read
    // error (STREAM_READ_ERROR).
    template <class T>
    T* get_as();

    // Loaders ask before each record they build from a stored count: false,
    // with STREAM_READ_ERROR set, when memory is low, so no count read from
    // a stream can fill the heap.
    bool has_room();

private:
    uint8_t object_depth_ = 0;   // objects being read inside one another
};

template <class T>
T* Stream::get_as()
{
    BaseObject* object = get();
    if (!object)
        return nullptr;
    if (T* wanted = dynamic_cast<T*>(object))
        return wanted;
    object->destroy();
    error(STREAM_READ_ERROR, 0);
    return nullptr;
}

} // namespace corvane
