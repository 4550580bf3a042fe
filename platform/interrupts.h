// The interrupt vectors the BIOS, DOS and the mouse driver own or call, by
// number; vector 0x1F and 0x43 hold font pointers rather than routines.
#pragma once

#include <cstdint>

namespace pc {

inline constexpr uint8_t INT_TIMER = 0x08;              // IRQ 0
inline constexpr uint8_t INT_KEYBOARD = 0x09;           // IRQ 1
inline constexpr uint8_t INT_VIDEO = 0x10;
inline constexpr uint8_t INT_EQUIPMENT = 0x11;
inline constexpr uint8_t INT_MEMORY_SIZE = 0x12;
inline constexpr uint8_t INT_KEYBOARD_SERVICES = 0x16;
inline constexpr uint8_t INT_TIME_OF_DAY = 0x1A;
inline constexpr uint8_t INT_CTRL_BREAK = 0x1B;         // called by the keyboard handler
inline constexpr uint8_t INT_USER_TICK = 0x1C;          // called on every timer tick
inline constexpr uint8_t INT_GRAPHICS_CHARS_HIGH = 0x1F;  // the 8 x 8 glyphs 0x80-0xFF
inline constexpr uint8_t INT_DOS_TERMINATE = 0x20;
inline constexpr uint8_t INT_DOS = 0x21;
inline constexpr uint8_t INT_TERMINATE_ADDRESS = 0x22;
inline constexpr uint8_t INT_CTRL_C = 0x23;
inline constexpr uint8_t INT_CRITICAL_ERROR = 0x24;
inline constexpr uint8_t INT_DOS_IDLE = 0x28;
inline constexpr uint8_t INT_MULTIPLEX = 0x2F;
inline constexpr uint8_t INT_MOUSE = 0x33;
inline constexpr uint8_t INT_GRAPHICS_FONT = 0x43;      // the font of graphics-mode characters

} // namespace pc
