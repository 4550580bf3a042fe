// Owned strings: a text of at most 255 characters copied into a heap block of
// exactly its size, a length byte followed by the characters. The empty text
// is never allocated; a null pointer stands for it everywhere.
#pragma once

#include <cstdint>
#include <string_view>

namespace corvane {

inline constexpr int MAX_STRING_LENGTH = 255;

// The block starts with this length byte; the characters follow it in the
// same block, so an owned string is always handled through a pointer.
struct OwnedString {
    uint8_t length;

    char* chars() { return reinterpret_cast<char*>(this) + 1; }
    const char* chars() const { return reinterpret_cast<const char*>(this) + 1; }
    std::string_view text() const { return {chars(), length}; }
};

// A copy of the text (cut to 255 characters), or null for an empty text or
// when the heap refuses the block.
OwnedString* own_string(std::string_view text);

// A block for `length` characters with only its length byte set; the caller
// fills the characters. Null for length 0 or when the heap refuses.
OwnedString* new_string(uint8_t length);

// Frees the length + 1 bytes of the block; does nothing for null.
void free_string(OwnedString* s);

// Null-safe views of an owned string: the absent string reads as "".
inline std::string_view text_of(const OwnedString* s) { return s ? s->text() : std::string_view{}; }
inline int length_of(const OwnedString* s) { return s ? s->length : 0; }

} // namespace corvane
