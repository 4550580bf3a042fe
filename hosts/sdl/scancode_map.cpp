/*
 * Turns an SDL key position into a PC scan code by one array lookup. The pairs listed in `ENTRIES`
 * are spread at compile time into `TABLE`, an array indexed by SDL scancode in which unlisted keys
 * stay 0. `pc_scan_code` checks the range, deals with Pause itself and reads the rest from there.
 * Nothing is written at run time, so calls need no set-up and no order.
 */
#include "hosts/sdl/scancode_map.h"

#include <SDL_scancode.h>

#include <array>

#include "platform/keyboard_scan_codes.h"

namespace hosts {

namespace {

// One key position and the code it sends. Sixteen bits leave room for the 0xE0 prefix beside the
// code byte, as in E0 46 for Break.
struct Entry {
    SDL_Scancode sdl;
    uint16_t pc;
};

// The order of the rows does not matter, as each is stored by its SDL scancode. Two SDL keys may
// share one PC code, as BACKSLASH and NONUSHASH do, but an SDL key listed twice would silently
// keep its last code. Pause is left out because its code depends on Ctrl.
constexpr Entry ENTRIES[] = {
    {SDL_SCANCODE_ESCAPE, pc::SCAN_ESC},
    {SDL_SCANCODE_1, pc::SCAN_1}, {SDL_SCANCODE_2, pc::SCAN_2}, {SDL_SCANCODE_3, pc::SCAN_3}, {SDL_SCANCODE_4, pc::SCAN_4},
    {SDL_SCANCODE_5, pc::SCAN_5}, {SDL_SCANCODE_6, pc::SCAN_6}, {SDL_SCANCODE_7, pc::SCAN_7}, {SDL_SCANCODE_8, pc::SCAN_8},
    {SDL_SCANCODE_9, pc::SCAN_9}, {SDL_SCANCODE_0, pc::SCAN_0},
    {SDL_SCANCODE_MINUS, pc::SCAN_MINUS}, {SDL_SCANCODE_EQUALS, pc::SCAN_EQUALS},
    {SDL_SCANCODE_BACKSPACE, pc::SCAN_BACKSPACE}, {SDL_SCANCODE_TAB, pc::SCAN_TAB},
    {SDL_SCANCODE_Q, pc::SCAN_Q}, {SDL_SCANCODE_W, pc::SCAN_W}, {SDL_SCANCODE_E, pc::SCAN_E}, {SDL_SCANCODE_R, pc::SCAN_R},
    {SDL_SCANCODE_T, pc::SCAN_T}, {SDL_SCANCODE_Y, pc::SCAN_Y}, {SDL_SCANCODE_U, pc::SCAN_U}, {SDL_SCANCODE_I, pc::SCAN_I},
    {SDL_SCANCODE_O, pc::SCAN_O}, {SDL_SCANCODE_P, pc::SCAN_P},
    {SDL_SCANCODE_LEFTBRACKET, pc::SCAN_LEFT_BRACKET}, {SDL_SCANCODE_RIGHTBRACKET, pc::SCAN_RIGHT_BRACKET},
    {SDL_SCANCODE_RETURN, pc::SCAN_ENTER}, {SDL_SCANCODE_LCTRL, pc::SCAN_CTRL},
    {SDL_SCANCODE_A, pc::SCAN_A}, {SDL_SCANCODE_S, pc::SCAN_S}, {SDL_SCANCODE_D, pc::SCAN_D}, {SDL_SCANCODE_F, pc::SCAN_F},
    {SDL_SCANCODE_G, pc::SCAN_G}, {SDL_SCANCODE_H, pc::SCAN_H}, {SDL_SCANCODE_J, pc::SCAN_J}, {SDL_SCANCODE_K, pc::SCAN_K},
    {SDL_SCANCODE_L, pc::SCAN_L}, {SDL_SCANCODE_SEMICOLON, pc::SCAN_SEMICOLON},
    {SDL_SCANCODE_APOSTROPHE, pc::SCAN_APOSTROPHE}, {SDL_SCANCODE_GRAVE, pc::SCAN_BACKQUOTE},
    {SDL_SCANCODE_LSHIFT, pc::SCAN_LEFT_SHIFT}, {SDL_SCANCODE_BACKSLASH, pc::SCAN_BACKSLASH},
    // The key left of Enter on ISO keyboards sits where US has the backslash.
    {SDL_SCANCODE_NONUSHASH, pc::SCAN_BACKSLASH},
    {SDL_SCANCODE_Z, pc::SCAN_Z}, {SDL_SCANCODE_X, pc::SCAN_X}, {SDL_SCANCODE_C, pc::SCAN_C}, {SDL_SCANCODE_V, pc::SCAN_V},
    {SDL_SCANCODE_B, pc::SCAN_B}, {SDL_SCANCODE_N, pc::SCAN_N}, {SDL_SCANCODE_M, pc::SCAN_M},
    {SDL_SCANCODE_COMMA, pc::SCAN_COMMA}, {SDL_SCANCODE_PERIOD, pc::SCAN_PERIOD}, {SDL_SCANCODE_SLASH, pc::SCAN_SLASH},
    {SDL_SCANCODE_RSHIFT, pc::SCAN_RIGHT_SHIFT}, {SDL_SCANCODE_KP_MULTIPLY, pc::SCAN_KEYPAD_STAR},
    {SDL_SCANCODE_LALT, pc::SCAN_ALT}, {SDL_SCANCODE_SPACE, pc::SCAN_SPACE}, {SDL_SCANCODE_CAPSLOCK, pc::SCAN_CAPS_LOCK},
    {SDL_SCANCODE_F1, pc::function_key_scan(1)}, {SDL_SCANCODE_F2, pc::function_key_scan(2)}, {SDL_SCANCODE_F3, pc::function_key_scan(3)}, {SDL_SCANCODE_F4, pc::function_key_scan(4)},
    {SDL_SCANCODE_F5, pc::function_key_scan(5)}, {SDL_SCANCODE_F6, pc::function_key_scan(6)}, {SDL_SCANCODE_F7, pc::function_key_scan(7)}, {SDL_SCANCODE_F8, pc::function_key_scan(8)},
    {SDL_SCANCODE_F9, pc::function_key_scan(9)}, {SDL_SCANCODE_F10, pc::function_key_scan(10)}, {SDL_SCANCODE_F11, pc::function_key_scan(11)},
    {SDL_SCANCODE_F12, pc::function_key_scan(12)},
    {SDL_SCANCODE_NUMLOCKCLEAR, pc::SCAN_NUM_LOCK}, {SDL_SCANCODE_SCROLLLOCK, pc::SCAN_SCROLL_LOCK},
    {SDL_SCANCODE_KP_7, pc::SCAN_KEYPAD_7}, {SDL_SCANCODE_KP_8, pc::SCAN_KEYPAD_8}, {SDL_SCANCODE_KP_9, pc::SCAN_KEYPAD_9},
    {SDL_SCANCODE_KP_MINUS, pc::SCAN_KEYPAD_MINUS},
    {SDL_SCANCODE_KP_4, pc::SCAN_KEYPAD_4}, {SDL_SCANCODE_KP_5, pc::SCAN_KEYPAD_5}, {SDL_SCANCODE_KP_6, pc::SCAN_KEYPAD_6},
    {SDL_SCANCODE_KP_PLUS, pc::SCAN_KEYPAD_PLUS},
    {SDL_SCANCODE_KP_1, pc::SCAN_KEYPAD_1}, {SDL_SCANCODE_KP_2, pc::SCAN_KEYPAD_2}, {SDL_SCANCODE_KP_3, pc::SCAN_KEYPAD_3},
    {SDL_SCANCODE_KP_0, pc::SCAN_KEYPAD_0}, {SDL_SCANCODE_KP_PERIOD, pc::SCAN_KEYPAD_PERIOD},
    {SDL_SCANCODE_NONUSBACKSLASH, pc::SCAN_NON_US_BACKSLASH},
    // The grey keys, each behind the 0xE0 prefix.
    {SDL_SCANCODE_KP_ENTER, pc::SCAN_KEYPAD_ENTER}, {SDL_SCANCODE_RCTRL, pc::SCAN_RIGHT_CTRL},
    {SDL_SCANCODE_KP_DIVIDE, pc::SCAN_KEYPAD_SLASH}, {SDL_SCANCODE_PRINTSCREEN, pc::SCAN_PRINT_SCREEN},
    {SDL_SCANCODE_RALT, pc::SCAN_RIGHT_ALT},
    {SDL_SCANCODE_HOME, pc::SCAN_HOME}, {SDL_SCANCODE_UP, pc::SCAN_UP}, {SDL_SCANCODE_PAGEUP, pc::SCAN_PAGE_UP},
    {SDL_SCANCODE_LEFT, pc::SCAN_LEFT}, {SDL_SCANCODE_RIGHT, pc::SCAN_RIGHT}, {SDL_SCANCODE_END, pc::SCAN_END},
    {SDL_SCANCODE_DOWN, pc::SCAN_DOWN}, {SDL_SCANCODE_PAGEDOWN, pc::SCAN_PAGE_DOWN},
    {SDL_SCANCODE_INSERT, pc::SCAN_INSERT}, {SDL_SCANCODE_DELETE, pc::SCAN_DELETE},
    {SDL_SCANCODE_LGUI, pc::SCAN_LEFT_GUI}, {SDL_SCANCODE_RGUI, pc::SCAN_RIGHT_GUI},
    {SDL_SCANCODE_APPLICATION, pc::SCAN_MENU},
};

// Runs in the compiler, as it initialises the constexpr `TABLE`; a row whose scancode lay outside
// the array would fail the build rather than write past the end.
constexpr std::array<uint16_t, SDL_NUM_SCANCODES> build_table()
{
    // The empty braces zero each element, so a key without a row reads as 0, the answer for keys a
    // PC lacks.
    std::array<uint16_t, SDL_NUM_SCANCODES> table{};
    for (const Entry& e : ENTRIES)
        table[size_t(e.sdl)] = e.pc;
    return table;
}

constexpr std::array<uint16_t, SDL_NUM_SCANCODES> TABLE = build_table();

} // namespace

uint16_t pc_scan_code(int sdl_scancode, bool ctrl_held)
{
    // Scancodes arrive as plain ints, so both ends are checked before indexing: -1 and
    // SDL_NUM_SCANCODES itself both give 0.
    if (sdl_scancode < 0 || sdl_scancode >= SDL_NUM_SCANCODES)
        return 0;
    // Decided before the lookup, because `TABLE` has no row for Pause and would give 0 even with
    // Ctrl held. `ctrl_held` matters for this key alone.
    if (sdl_scancode == SDL_SCANCODE_PAUSE)
        return ctrl_held ? pc::SCAN_BREAK : pc::SCAN_NONE;
    return TABLE[size_t(sdl_scancode)];
}

} // namespace hosts
