// The key codes the program compares against: BIOS codes with the scan code
// in the high byte and the character in the low byte, plus five codes that
// the keyboard hook puts into the buffer for keys the BIOS does not report.
#pragma once

#include <cstdint>

namespace corvane {

inline constexpr uint16_t KEY_ESC = 0x011B;
inline constexpr uint16_t KEY_ENTER = 0x1C0D;
inline constexpr uint16_t KEY_TAB = 0x0F09;
inline constexpr uint16_t KEY_SHIFT_TAB = 0x0F00;
inline constexpr uint16_t KEY_BACKSPACE = 0x0E08;
inline constexpr uint16_t KEY_HOME = 0x4700;
inline constexpr uint16_t KEY_UP = 0x4800;
inline constexpr uint16_t KEY_PAGE_UP = 0x4900;
inline constexpr uint16_t KEY_LEFT = 0x4B00;
inline constexpr uint16_t KEY_RIGHT = 0x4D00;
inline constexpr uint16_t KEY_END = 0x4F00;
inline constexpr uint16_t KEY_DOWN = 0x5000;
inline constexpr uint16_t KEY_PAGE_DOWN = 0x5100;
inline constexpr uint16_t KEY_INSERT = 0x5200;
inline constexpr uint16_t KEY_DELETE = 0x5300;
inline constexpr uint16_t KEY_CTRL_LEFT = 0x7300;
inline constexpr uint16_t KEY_CTRL_RIGHT = 0x7400;
inline constexpr uint16_t KEY_CTRL_PAGE_DOWN = 0x7600;
inline constexpr uint16_t KEY_CTRL_PAGE_UP = 0x8400;
inline constexpr uint16_t KEY_CTRL_F5 = 0x6200;
inline constexpr uint16_t KEY_F1 = 0x3B00;
inline constexpr uint16_t KEY_F3 = 0x3D00;
inline constexpr uint16_t KEY_F5 = 0x3F00;
inline constexpr uint16_t KEY_F6 = 0x4000;
inline constexpr uint16_t KEY_F10 = 0x4400;
inline constexpr uint16_t KEY_ALT_X = 0x2D00;
inline constexpr uint16_t KEY_ALT_F3 = 0x6A00;

// Not BIOS codes: the keyboard hook stores these for Alt+Space, Ctrl+Ins,
// Shift+Ins, Ctrl+Del and Shift+Del.
inline constexpr uint16_t KEY_ALT_SPACE = 0x0200;
inline constexpr uint16_t KEY_CTRL_INSERT = 0x0400;
inline constexpr uint16_t KEY_SHIFT_INSERT = 0x0500;
inline constexpr uint16_t KEY_CTRL_DELETE = 0x0600;
inline constexpr uint16_t KEY_SHIFT_DELETE = 0x0700;

// Bits of the BIOS shift flags byte (0040h:0017h).
inline constexpr uint8_t SHIFT_FLAG_RIGHT_SHIFT = 0x01;
inline constexpr uint8_t SHIFT_FLAG_LEFT_SHIFT = 0x02;
inline constexpr uint8_t SHIFT_FLAG_CTRL = 0x04;
inline constexpr uint8_t SHIFT_FLAG_ALT = 0x08;

} // namespace corvane
