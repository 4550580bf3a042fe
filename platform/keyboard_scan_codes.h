// Scan code set 1 make codes of a US PC keyboard, the one table of them for
// the keyboard, its BIOS, the hosts and the tests. Extended keys (the grey
// block, right Ctrl and Alt, keypad Enter and /) carry the 0xE0 prefix in the
// high byte, which is how hosts hand them to `Keyboard::host_key`.
#pragma once

#include <cstdint>

namespace pc {

inline constexpr uint16_t SCAN_EXTENDED = 0xE000;
inline constexpr uint8_t SCAN_PREFIX_E0 = 0xE0;
inline constexpr uint8_t SCAN_PREFIX_E1 = 0xE1;
inline constexpr uint8_t SCAN_BREAK_BIT = 0x80;

inline constexpr uint16_t SCAN_NONE = 0x00;
inline constexpr uint16_t SCAN_ESC = 0x01;
inline constexpr uint16_t SCAN_1 = 0x02;  // the digit row runs 1-9, then 0
inline constexpr uint16_t SCAN_2 = 0x03;
inline constexpr uint16_t SCAN_3 = 0x04;
inline constexpr uint16_t SCAN_4 = 0x05;
inline constexpr uint16_t SCAN_5 = 0x06;
inline constexpr uint16_t SCAN_6 = 0x07;
inline constexpr uint16_t SCAN_7 = 0x08;
inline constexpr uint16_t SCAN_8 = 0x09;
inline constexpr uint16_t SCAN_9 = 0x0A;
inline constexpr uint16_t SCAN_0 = 0x0B;
inline constexpr uint16_t SCAN_MINUS = 0x0C;
inline constexpr uint16_t SCAN_EQUALS = 0x0D;
inline constexpr uint16_t SCAN_BACKSPACE = 0x0E;
inline constexpr uint16_t SCAN_TAB = 0x0F;
inline constexpr uint16_t SCAN_Q = 0x10;
inline constexpr uint16_t SCAN_W = 0x11;
inline constexpr uint16_t SCAN_E = 0x12;
inline constexpr uint16_t SCAN_R = 0x13;
inline constexpr uint16_t SCAN_T = 0x14;
inline constexpr uint16_t SCAN_Y = 0x15;
inline constexpr uint16_t SCAN_U = 0x16;
inline constexpr uint16_t SCAN_I = 0x17;
inline constexpr uint16_t SCAN_O = 0x18;
inline constexpr uint16_t SCAN_P = 0x19;
inline constexpr uint16_t SCAN_LEFT_BRACKET = 0x1A;
inline constexpr uint16_t SCAN_RIGHT_BRACKET = 0x1B;
inline constexpr uint16_t SCAN_ENTER = 0x1C;
inline constexpr uint16_t SCAN_CTRL = 0x1D;  // the left one; the right one is SCAN_RIGHT_CTRL
inline constexpr uint16_t SCAN_A = 0x1E;
inline constexpr uint16_t SCAN_S = 0x1F;
inline constexpr uint16_t SCAN_D = 0x20;
inline constexpr uint16_t SCAN_F = 0x21;
inline constexpr uint16_t SCAN_G = 0x22;
inline constexpr uint16_t SCAN_H = 0x23;
inline constexpr uint16_t SCAN_J = 0x24;
inline constexpr uint16_t SCAN_K = 0x25;
inline constexpr uint16_t SCAN_L = 0x26;
inline constexpr uint16_t SCAN_SEMICOLON = 0x27;
inline constexpr uint16_t SCAN_APOSTROPHE = 0x28;
inline constexpr uint16_t SCAN_BACKQUOTE = 0x29;
inline constexpr uint16_t SCAN_LEFT_SHIFT = 0x2A;
inline constexpr uint16_t SCAN_BACKSLASH = 0x2B;
inline constexpr uint16_t SCAN_Z = 0x2C;
inline constexpr uint16_t SCAN_X = 0x2D;
inline constexpr uint16_t SCAN_C = 0x2E;
inline constexpr uint16_t SCAN_V = 0x2F;
inline constexpr uint16_t SCAN_B = 0x30;
inline constexpr uint16_t SCAN_N = 0x31;
inline constexpr uint16_t SCAN_M = 0x32;
inline constexpr uint16_t SCAN_COMMA = 0x33;
inline constexpr uint16_t SCAN_PERIOD = 0x34;
inline constexpr uint16_t SCAN_SLASH = 0x35;
inline constexpr uint16_t SCAN_RIGHT_SHIFT = 0x36;
inline constexpr uint16_t SCAN_KEYPAD_STAR = 0x37;
inline constexpr uint16_t SCAN_ALT = 0x38;  // the left one; the right one is SCAN_RIGHT_ALT
inline constexpr uint16_t SCAN_SPACE = 0x39;
inline constexpr uint16_t SCAN_CAPS_LOCK = 0x3A;
inline constexpr uint16_t SCAN_F1 = 0x3B;  // F1 to F10 are consecutive
inline constexpr uint16_t SCAN_F10 = 0x44;
inline constexpr uint16_t SCAN_NUM_LOCK = 0x45;
inline constexpr uint16_t SCAN_SCROLL_LOCK = 0x46;
inline constexpr uint16_t SCAN_KEYPAD_7 = 0x47;  // Home without Num Lock
inline constexpr uint16_t SCAN_KEYPAD_8 = 0x48;  // Up
inline constexpr uint16_t SCAN_KEYPAD_9 = 0x49;  // PgUp
inline constexpr uint16_t SCAN_KEYPAD_MINUS = 0x4A;
inline constexpr uint16_t SCAN_KEYPAD_4 = 0x4B;  // Left
inline constexpr uint16_t SCAN_KEYPAD_5 = 0x4C;
inline constexpr uint16_t SCAN_KEYPAD_6 = 0x4D;  // Right
inline constexpr uint16_t SCAN_KEYPAD_PLUS = 0x4E;
inline constexpr uint16_t SCAN_KEYPAD_1 = 0x4F;  // End
inline constexpr uint16_t SCAN_KEYPAD_2 = 0x50;  // Down
inline constexpr uint16_t SCAN_KEYPAD_3 = 0x51;  // PgDn
inline constexpr uint16_t SCAN_KEYPAD_0 = 0x52;  // Ins
inline constexpr uint16_t SCAN_KEYPAD_PERIOD = 0x53;  // Del
inline constexpr uint16_t SCAN_NON_US_BACKSLASH = 0x56;  // the key beside the left Shift of other layouts
inline constexpr uint16_t SCAN_F11 = 0x57;
inline constexpr uint16_t SCAN_F12 = 0x58;

inline constexpr uint16_t SCAN_KEYPAD_ENTER = SCAN_EXTENDED | 0x1C;
inline constexpr uint16_t SCAN_RIGHT_CTRL = SCAN_EXTENDED | 0x1D;
inline constexpr uint16_t SCAN_KEYPAD_SLASH = SCAN_EXTENDED | 0x35;
inline constexpr uint16_t SCAN_PRINT_SCREEN = SCAN_EXTENDED | 0x37;
inline constexpr uint16_t SCAN_RIGHT_ALT = SCAN_EXTENDED | 0x38;
inline constexpr uint16_t SCAN_BREAK = SCAN_EXTENDED | 0x46;  // Ctrl+Pause
inline constexpr uint16_t SCAN_HOME = SCAN_EXTENDED | 0x47;
inline constexpr uint16_t SCAN_UP = SCAN_EXTENDED | 0x48;
inline constexpr uint16_t SCAN_PAGE_UP = SCAN_EXTENDED | 0x49;
inline constexpr uint16_t SCAN_LEFT = SCAN_EXTENDED | 0x4B;
inline constexpr uint16_t SCAN_RIGHT = SCAN_EXTENDED | 0x4D;
inline constexpr uint16_t SCAN_END = SCAN_EXTENDED | 0x4F;
inline constexpr uint16_t SCAN_DOWN = SCAN_EXTENDED | 0x50;
inline constexpr uint16_t SCAN_PAGE_DOWN = SCAN_EXTENDED | 0x51;
inline constexpr uint16_t SCAN_INSERT = SCAN_EXTENDED | 0x52;
inline constexpr uint16_t SCAN_DELETE = SCAN_EXTENDED | 0x53;
inline constexpr uint16_t SCAN_LEFT_GUI = SCAN_EXTENDED | 0x5B;
inline constexpr uint16_t SCAN_RIGHT_GUI = SCAN_EXTENDED | 0x5C;
inline constexpr uint16_t SCAN_MENU = SCAN_EXTENDED | 0x5D;

// The make code of function key Fn (1 to 12); SCAN_NONE for any other n.
constexpr uint16_t function_key_scan(int n)
{
    if (n >= 1 && n <= 10)
        return static_cast<uint16_t>(SCAN_F1 + n - 1);
    if (n == 11)
        return SCAN_F11;
    if (n == 12)
        return SCAN_F12;
    return SCAN_NONE;
}

} // namespace pc
