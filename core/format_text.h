// The text formatter: builds a string from a format with "%" conversions
// over a record of 4-byte parameter slots. Message boxes, formatted texts
// and the accessories' report lines are made with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace corvane {

// Results and formats are strings of the system: at most 255 characters.
inline constexpr size_t FORMAT_MAX_LENGTH = 255;

// A parameter slot, as it sits in a parameter record (little-endian):
//   c  the character in the lowest byte
//   s  the far address of a length-prefixed string in the memory image
//      (an owned string, a record field); null gives an empty string
//   d  a signed 32-bit integer
//   x  an unsigned 32-bit integer
using FormatSlot = uint32_t;
inline constexpr size_t FORMAT_SLOT_SIZE = 4;

constexpr FormatSlot format_char(char c) { return static_cast<uint8_t>(c); }
constexpr FormatSlot format_int(int32_t value) { return static_cast<uint32_t>(value); }
constexpr FormatSlot format_uint(uint32_t value) { return value; }
// `pstring` points at a length byte in the image; anything else gives null.
FormatSlot format_string(const void* pstring);

// Formats over the record at `params`, which must hold a slot for every
// conversion the format consumes; a null record reads as slots of zero.
// A "%" that no letter, "#" or second "%" completes is kept as written.
std::string format_text(std::string_view format, const void* params);

// The same over a list of slots; conversions past its end read zero.
std::string format_text(std::string_view format, std::span<const FormatSlot> params);

} // namespace corvane
