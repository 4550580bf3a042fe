// Make codes of a US PC keyboard in scan code set 1, as the hosts hand them
// to the emulated keyboard: the grey keys carry the 0xE0 prefix in the high
// byte, and a key's break code is its make code with bit 7 set.
#pragma once

#include <cstdint>

namespace hosts {

// No key has make code 0, so it can mean "no key". The low bytes in this list all stay below 0x80,
// which leaves bit 7 free to mark a break.
inline constexpr uint16_t SCAN_NONE = 0x00;
inline constexpr uint16_t SCAN_ESC = 0x01;
// A digit d from 1 to 9 is SCAN_1 + d - 1, so 5 is 0x06, but 0 needs its own case.
inline constexpr uint16_t SCAN_1 = 0x02;  // the digit row runs 1-9 then 0
inline constexpr uint16_t SCAN_0 = 0x0B;
inline constexpr uint16_t SCAN_MINUS = 0x0C;
inline constexpr uint16_t SCAN_EQUALS = 0x0D;
inline constexpr uint16_t SCAN_BACKSPACE = 0x0E;
inline constexpr uint16_t SCAN_TAB = 0x0F;
// Letters are numbered by their place on the keyboard, not by the alphabet: Q to P, A to L and Z
// to M each run in sequence, so a code cannot be computed from a letter.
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
inline constexpr uint16_t SCAN_LEFT_CTRL = 0x1D;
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
inline constexpr uint16_t SCAN_GRAVE = 0x29;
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
inline constexpr uint16_t SCAN_KP_MULTIPLY = 0x37;
inline constexpr uint16_t SCAN_LEFT_ALT = 0x38;
inline constexpr uint16_t SCAN_SPACE = 0x39;
inline constexpr uint16_t SCAN_CAPS_LOCK = 0x3A;
inline constexpr uint16_t SCAN_F1 = 0x3B;  // F1-F10 are consecutive
inline constexpr uint16_t SCAN_F10 = 0x44;
inline constexpr uint16_t SCAN_NUM_LOCK = 0x45;
inline constexpr uint16_t SCAN_SCROLL_LOCK = 0x46;
// Keypad codes go row by row from the top, with minus and plus closing the first two rows. Home,
// the arrows and their neighbours reuse these low bytes, so 0x47 is keypad 7 and 0xE047 is Home.
inline constexpr uint16_t SCAN_KP_7 = 0x47;
inline constexpr uint16_t SCAN_KP_8 = 0x48;
inline constexpr uint16_t SCAN_KP_9 = 0x49;
inline constexpr uint16_t SCAN_KP_MINUS = 0x4A;
inline constexpr uint16_t SCAN_KP_4 = 0x4B;
inline constexpr uint16_t SCAN_KP_5 = 0x4C;
inline constexpr uint16_t SCAN_KP_6 = 0x4D;
inline constexpr uint16_t SCAN_KP_PLUS = 0x4E;
inline constexpr uint16_t SCAN_KP_1 = 0x4F;
inline constexpr uint16_t SCAN_KP_2 = 0x50;
inline constexpr uint16_t SCAN_KP_3 = 0x51;
inline constexpr uint16_t SCAN_KP_0 = 0x52;
inline constexpr uint16_t SCAN_KP_PERIOD = 0x53;
inline constexpr uint16_t SCAN_NON_US_BACKSLASH = 0x56;
// F11 and F12 do not follow F10, since 0x45 and 0x46 belong to Num Lock and Scroll Lock.
inline constexpr uint16_t SCAN_F11 = 0x57;
inline constexpr uint16_t SCAN_F12 = 0x58;

// The bare prefix, not a key: 0xE000 | 0x1C is keypad Enter. Compare all 16 bits, because the low
// byte alone would make it the main Enter key.
inline constexpr uint16_t SCAN_EXTENDED = 0xE000;
inline constexpr uint16_t SCAN_KP_ENTER = 0xE01C;
inline constexpr uint16_t SCAN_RIGHT_CTRL = 0xE01D;
inline constexpr uint16_t SCAN_KP_DIVIDE = 0xE035;
inline constexpr uint16_t SCAN_PRINT_SCREEN = 0xE037;
inline constexpr uint16_t SCAN_RIGHT_ALT = 0xE038;
// Shares its low byte with Scroll Lock; only the prefix tells them apart.
inline constexpr uint16_t SCAN_BREAK = 0xE046;  // Ctrl+Pause
inline constexpr uint16_t SCAN_HOME = 0xE047;
inline constexpr uint16_t SCAN_UP = 0xE048;
inline constexpr uint16_t SCAN_PAGE_UP = 0xE049;
// The codes skipped between Home and Delete, such as 0xE04A and 0xE04C, are where the keypad has
// minus, 5 and plus.
inline constexpr uint16_t SCAN_LEFT = 0xE04B;
inline constexpr uint16_t SCAN_RIGHT = 0xE04D;
inline constexpr uint16_t SCAN_END = 0xE04F;
inline constexpr uint16_t SCAN_DOWN = 0xE050;
inline constexpr uint16_t SCAN_PAGE_DOWN = 0xE051;
inline constexpr uint16_t SCAN_INSERT = 0xE052;
inline constexpr uint16_t SCAN_DELETE = 0xE053;
inline constexpr uint16_t SCAN_LEFT_GUI = 0xE05B;
inline constexpr uint16_t SCAN_RIGHT_GUI = 0xE05C;
inline constexpr uint16_t SCAN_MENU = 0xE05D;

// Covers the two separate runs of function keys; any other n, zero and negatives included, gives
// SCAN_NONE, so callers can test the result instead of checking n.
constexpr uint16_t scan_for_function_key(int n)  // n = 1..12
{
    if (n >= 1 && n <= 10)
        return static_cast<uint16_t>(SCAN_F1 + n - 1);
    if (n == 11)
        return SCAN_F11;
    if (n == 12)
        return SCAN_F12;
    return SCAN_NONE;
}

} // namespace hosts
