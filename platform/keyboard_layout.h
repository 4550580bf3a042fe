// The key codes a US PC keyboard's BIOS stores for each key and shift
// state: scan code in the high byte, character in the low byte. Pure
// functions, so the whole table can be checked without a machine.
#pragma once

#include <cstdint>

namespace pc {

// Shift-flag bits of the BIOS byte at 0x417.
inline constexpr uint8_t SHIFT_RIGHT_SHIFT = 0x01;
inline constexpr uint8_t SHIFT_LEFT_SHIFT = 0x02;
inline constexpr uint8_t SHIFT_EITHER_SHIFT = 0x03;
inline constexpr uint8_t SHIFT_CTRL = 0x04;
inline constexpr uint8_t SHIFT_ALT = 0x08;
inline constexpr uint8_t SHIFT_SCROLL_LOCK = 0x10;
inline constexpr uint8_t SHIFT_NUM_LOCK = 0x20;
inline constexpr uint8_t SHIFT_CAPS_LOCK = 0x40;
inline constexpr uint8_t SHIFT_INSERT = 0x80;

// The code stored for the make code `scan` (without the 0x80 bit; `extended`
// when it came after an 0xE0 prefix) under `shift_flags`, or 0 when the BIOS
// stores nothing for that combination (Ctrl+Ins, Alt+Tab, a lone Shift ...).
uint16_t bios_key_code(uint8_t scan, bool extended, uint8_t shift_flags);

// The digit a keypad key enters while Alt is held (Alt+keypad character
// entry), or -1 when the key is no keypad digit.
int keypad_digit(uint8_t scan);

} // namespace pc
