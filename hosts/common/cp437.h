// Code page 437, the PC's character set, as Unicode: every one of the 256
// codes, the symbols at 0x01-0x1F and 0x7F included, with 0x00 shown as a
// space. Used by the screen dumps and the terminal host, with the one UTF-8
// encoder the hosts share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hosts {

char32_t cp437_code_point(uint8_t ch);

// The UTF-8 bytes of one character.
std::string_view cp437_to_utf8(uint8_t ch);

// A whole run of code page 437 bytes.
std::string cp437_string_to_utf8(std::string_view bytes);

// Appends `cp` as UTF-8; a code point outside Unicode becomes U+FFFD.
void append_utf8(std::string& out, char32_t cp);

} // namespace hosts
