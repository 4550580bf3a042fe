#include "hosts/terminal/key_press.h"

#include <array>

#include "hosts/terminal/scan_codes.h"

namespace hosts {

namespace {

struct CharKey {
    uint16_t scan = 0;
    bool shifted = false;
};

// Printable ASCII 0x20-0x7E on the US layout, built once.
constexpr std::array<CharKey, 128> build_char_table()
{
    std::array<CharKey, 128> t{};
    auto put = [&t](char c, uint16_t scan, bool shifted) { t[static_cast<unsigned char>(c)] = CharKey{scan, shifted}; };

    const char* digits = "1234567890";
    const char* digit_shifts = "!@#$%^&*()";
    for (int i = 0; i < 10; ++i) {
        put(digits[i], static_cast<uint16_t>(SCAN_1 + i), false);
        put(digit_shifts[i], static_cast<uint16_t>(SCAN_1 + i), true);
    }
    const char* letters = "abcdefghijklmnopqrstuvwxyz";
    constexpr uint16_t letter_scans[26] = {SCAN_A, SCAN_B, SCAN_C, SCAN_D, SCAN_E, SCAN_F, SCAN_G, SCAN_H, SCAN_I,
                                           SCAN_J, SCAN_K, SCAN_L, SCAN_M, SCAN_N, SCAN_O, SCAN_P, SCAN_Q, SCAN_R,
                                           SCAN_S, SCAN_T, SCAN_U, SCAN_V, SCAN_W, SCAN_X, SCAN_Y, SCAN_Z};
    for (int i = 0; i < 26; ++i) {
        put(letters[i], letter_scans[i], false);
        put(static_cast<char>(letters[i] - 'a' + 'A'), letter_scans[i], true);
    }
    struct Punct {
        char plain;
        char shifted;
        uint16_t scan;
    };
    constexpr Punct punct[] = {
        {'-', '_', SCAN_MINUS},       {'=', '+', SCAN_EQUALS},     {'[', '{', SCAN_LEFT_BRACKET},
        {']', '}', SCAN_RIGHT_BRACKET}, {';', ':', SCAN_SEMICOLON}, {'\'', '"', SCAN_APOSTROPHE},
        {'`', '~', SCAN_GRAVE},       {'\\', '|', SCAN_BACKSLASH}, {',', '<', SCAN_COMMA},
        {'.', '>', SCAN_PERIOD},      {'/', '?', SCAN_SLASH},
    };
    for (const Punct& p : punct) {
        put(p.plain, p.scan, false);
        put(p.shifted, p.scan, true);
    }
    put(' ', SCAN_SPACE, false);
    return t;
}

constexpr std::array<CharKey, 128> CHAR_TABLE = build_char_table();

} // namespace

KeyPress key_for_byte(unsigned char c)
{
    switch (c) {
    case 0x0D: return {SCAN_ENTER, 0};
    case 0x09: return {SCAN_TAB, 0};
    case 0x1B: return {SCAN_ESC, 0};
    // Terminals differ in which of the two the Backspace key sends.
    case 0x7F:
    case 0x08: return {SCAN_BACKSPACE, 0};
    case 0x00: return {SCAN_SPACE, KEYMOD_CTRL};
    case 0x1C: return {SCAN_BACKSLASH, KEYMOD_CTRL};
    case 0x1D: return {SCAN_RIGHT_BRACKET, KEYMOD_CTRL};
    case 0x1E: return {static_cast<uint16_t>(SCAN_1 + 5), KEYMOD_CTRL};  // Ctrl+^ is Ctrl+6
    case 0x1F: return {SCAN_MINUS, KEYMOD_CTRL};                         // Ctrl+_ is Ctrl+-
    default: break;
    }
    if (c >= 0x01 && c <= 0x1A) {
        const CharKey& k = CHAR_TABLE['a' + c - 1];
        return {k.scan, KEYMOD_CTRL};
    }
    if (c < 0x80 && CHAR_TABLE[c].scan != 0)
        return {CHAR_TABLE[c].scan, static_cast<uint8_t>(CHAR_TABLE[c].shifted ? KEYMOD_SHIFT : 0)};
    return {};
}

} // namespace hosts
