// The hot-key conventions shared by the controls: which character a caption
// marks, and which key presses match it with and without plain characters.
#include <gtest/gtest.h>

#include "dialogs/hot_keys.h"

namespace corvane::testing {
namespace {

TEST(HotKeys, TheCharacterAfterTheFirstTildeUpperCased)
{
    struct Case {
        const char* text;
        char expected;
    } cases[] = {
        {"~F~ile", 'F'},
        {"O~k~", 'K'},
        {"Cancel", 0},
        {"", 0},
        {"Trailing~", 0},
        {"~1~st", '1'},
        {"a~b~c~d~", 'B'},
        {"~+~ more", '+'},
        {"~\x84~", '\x84'},  // only a-z change case
    };
    for (const Case& c : cases)
        EXPECT_EQ(hot_key_of(c.text), c.expected) << c.text;
}

KeyEventData key(uint16_t code)
{
    return KeyEventData{code};
}

TEST(HotKeys, AltKeyAlwaysMatchesThePlainCharacterOnlyWhenAllowed)
{
    constexpr uint16_t ALT_F = 0x2100;
    constexpr uint16_t PLAIN_F = 0x2166;   // 'f'
    constexpr uint16_t SHIFT_F = 0x2146;   // 'F'
    constexpr uint16_t ALT_G = 0x2200;
    struct Case {
        uint16_t code;
        char hot_key;
        HotKeyMatch how;
        bool expected;
    } cases[] = {
        {ALT_F, 'F', HotKeyMatch::ALT_ONLY, true},
        {ALT_F, 'F', HotKeyMatch::ALT_OR_CHAR, true},
        {ALT_G, 'F', HotKeyMatch::ALT_OR_CHAR, false},
        {PLAIN_F, 'F', HotKeyMatch::ALT_ONLY, false},
        {PLAIN_F, 'F', HotKeyMatch::ALT_OR_CHAR, true},
        {SHIFT_F, 'F', HotKeyMatch::ALT_OR_CHAR, true},
        // No hot key: nothing matches, not even a key with character 0.
        {ALT_F, 0, HotKeyMatch::ALT_OR_CHAR, false},
        {0x0000, 0, HotKeyMatch::ALT_OR_CHAR, false},
        // A hot key without an Alt key is reached only by its character,
        // never by a key whose code happens to be 0.
        {0x0000, '+', HotKeyMatch::ALT_ONLY, false},
        {0x0D2B, '+', HotKeyMatch::ALT_OR_CHAR, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_hot_key(key(c.code), c.hot_key, c.how), c.expected)
            << std::hex << c.code << " against '" << c.hot_key << "'";
}

} // namespace
} // namespace corvane::testing
