/*
 * Checks the two lookups that turn text into key strokes. One takes whole names such as Ctrl+F5
 * and must give the scan code with the modifiers to hold, or refuse the name; the other takes one
 * character and must find a key for each printable ASCII one.
 */
#include <gtest/gtest.h>

#include "hosts/common/key_names.h"
#include "platform/keyboard_scan_codes.h"

namespace {

using namespace pc;
using hosts::KeyStroke;

TEST(KeyNames, NamesGiveTheKeyAndTheModifiersToHold)
{
    struct Case {
        const char* name;
        std::vector<uint16_t> modifiers;
        uint16_t scan;
    };
    // A capital letter adds Shift when it stands alone, as in A, but not after a modifier: Alt+X
    // and alt+x both hold Alt only. A final + can itself be the key, so Ctrl++ holds Ctrl and then
    // Shift on the equals key.
    const Case cases[] = {
        {"F3", {}, SCAN_F1 + 2},
        {"f12", {}, SCAN_F12},
        {"Alt+X", {SCAN_ALT}, 0x2D},
        {"alt+x", {SCAN_ALT}, 0x2D},
        {"Ctrl+F5", {SCAN_CTRL}, SCAN_F1 + 4},
        {"Shift+Tab", {SCAN_LEFT_SHIFT}, SCAN_TAB},
        {"Alt+Space", {SCAN_ALT}, SCAN_SPACE},
        {"Ctrl+Shift+Ins", {SCAN_CTRL, SCAN_LEFT_SHIFT}, SCAN_INSERT},
        {"Enter", {}, SCAN_ENTER},
        {"Esc", {}, SCAN_ESC},
        {"Up", {}, SCAN_UP},
        {"PgDn", {}, SCAN_PAGE_DOWN},
        {"KP5", {}, SCAN_KEYPAD_5},
        {"KPEnter", {}, SCAN_KEYPAD_ENTER},
        {"KP+", {}, SCAN_KEYPAD_PLUS},
        {"kp+", {}, SCAN_KEYPAD_PLUS},
        {"Shift+KP+", {SCAN_LEFT_SHIFT}, SCAN_KEYPAD_PLUS},
        {"Ctrl+Alt+KP+", {SCAN_CTRL, SCAN_ALT}, SCAN_KEYPAD_PLUS},
        {"KP-", {}, SCAN_KEYPAD_MINUS},
        {"RCtrl", {}, SCAN_RIGHT_CTRL},
        {"a", {}, SCAN_A},
        {"A", {SCAN_LEFT_SHIFT}, SCAN_A},
        {"?", {SCAN_LEFT_SHIFT}, SCAN_SLASH},
        {"+", {SCAN_LEFT_SHIFT}, SCAN_EQUALS},
        {"Ctrl++", {SCAN_CTRL, SCAN_LEFT_SHIFT}, SCAN_EQUALS},
        {"Alt+-", {SCAN_ALT}, SCAN_MINUS},
        {"Alt+1", {SCAN_ALT}, SCAN_1},
    };
    for (const Case& c : cases) {
        KeyStroke stroke;
        ASSERT_TRUE(hosts::parse_key_name(c.name, stroke)) << c.name;
        EXPECT_EQ(stroke.scan, c.scan) << c.name;
        // Vectors compare in order, so Ctrl+Shift+Ins must give Ctrl before Shift.
        EXPECT_EQ(stroke.modifiers, c.modifiers) << c.name;
    }
}

TEST(KeyNames, UnknownNamesAndBrokenCombinationsAreRejected)
{
    for (const char* name : {"", "F13", "F0", "Hyper+X", "Alt+", "Alt++X", "Ctrl+Shift+", "é", "Enterr", "+Alt", "+KP+",
                             "Shift+KP", "XKP+", "Alt+XKP+"}) {
        KeyStroke stroke;
        EXPECT_FALSE(hosts::parse_key_name(name, stroke)) << name;
    }
}

TEST(KeyNames, EveryPrintableCharacterHasAKey)
{
    // After '~' (126) the variable becomes 127, which still fits a signed char, so the loop ends.
    for (char ch = ' '; ch <= '~'; ++ch) {
        KeyStroke stroke;
        EXPECT_TRUE(hosts::key_for_char(ch, stroke)) << ch;
    }
    KeyStroke stroke;
    EXPECT_FALSE(hosts::key_for_char('\t', stroke));
    EXPECT_FALSE(hosts::key_for_char('\x80', stroke));
}

} // namespace
