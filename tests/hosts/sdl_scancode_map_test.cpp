#include <gtest/gtest.h>

#include <set>

#include "hosts/sdl/scancode_map.h"
#include "platform/keyboard_scan_codes.h"

namespace hosts {
namespace {

// Window-system key positions are USB HID usage numbers; these are fixed
// by that standard, which is why the test can spell them as numbers.
struct Case {
    int usage;
    uint16_t pc;
    const char* key;
};

TEST(SdlScancodeMap, KeysLandWhereAUsKeyboardHasThem)
{
    const Case cases[] = {
        {4, pc::SCAN_A, "A"},
        {29, pc::SCAN_Z, "Z"},
        {30, 0x02, "1"},
        {39, pc::SCAN_0, "0"},
        {40, pc::SCAN_ENTER, "Enter"},
        {41, pc::SCAN_ESC, "Esc"},
        {42, pc::SCAN_BACKSPACE, "Backspace"},
        {43, pc::SCAN_TAB, "Tab"},
        {44, pc::SCAN_SPACE, "Space"},
        {53, pc::SCAN_BACKQUOTE, "`"},
        {56, pc::SCAN_SLASH, "/"},
        {58, 0x3B, "F1"},
        {67, pc::SCAN_F10, "F10"},
        {68, pc::SCAN_F11, "F11"},
        {69, pc::SCAN_F12, "F12"},
        {224, pc::SCAN_CTRL, "left Ctrl"},
        {225, pc::SCAN_LEFT_SHIFT, "left Shift"},
        {226, pc::SCAN_ALT, "left Alt"},
        {228, pc::SCAN_RIGHT_CTRL, "right Ctrl (E0 1D)"},
        {229, pc::SCAN_RIGHT_SHIFT, "right Shift (not extended)"},
        {230, pc::SCAN_RIGHT_ALT, "right Alt (E0 38)"},
        // The grey block carries the extended prefix...
        {73, 0xE052, "Insert"},
        {74, 0xE047, "Home"},
        {75, 0xE049, "Page Up"},
        {76, 0xE053, "Delete"},
        {77, 0xE04F, "End"},
        {78, 0xE051, "Page Down"},
        {79, 0xE04D, "Right"},
        {80, 0xE04B, "Left"},
        {81, 0xE050, "Down"},
        {82, 0xE048, "Up"},
        // ...the keypad's own keys do not, except Enter and '/'.
        {83, pc::SCAN_NUM_LOCK, "Num Lock"},
        {84, 0xE035, "keypad /"},
        {85, pc::SCAN_KEYPAD_STAR, "keypad *"},
        {86, pc::SCAN_KEYPAD_MINUS, "keypad -"},
        {87, pc::SCAN_KEYPAD_PLUS, "keypad +"},
        {88, 0xE01C, "keypad Enter"},
        {89, pc::SCAN_KEYPAD_1, "keypad 1 / End"},
        {95, pc::SCAN_KEYPAD_7, "keypad 7 / Home"},
        {96, pc::SCAN_KEYPAD_8, "keypad 8 / Up"},
        {98, pc::SCAN_KEYPAD_0, "keypad 0 / Ins"},
        {99, pc::SCAN_KEYPAD_PERIOD, "keypad . / Del"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pc_scan_code(c.usage), c.pc) << c.key;
}

TEST(SdlScancodeMap, UnknownKeysAndBadValuesGiveNothing)
{
    for (int usage : {-1, 0, 1, 2, 3, 120, 231 + 50, 100000})
        EXPECT_EQ(pc_scan_code(usage), 0) << usage;
}

TEST(SdlScancodeMap, PauseIsBreakOnlyWithCtrl)
{
    constexpr int PAUSE = 72;
    EXPECT_EQ(pc_scan_code(PAUSE), 0);
    EXPECT_EQ(pc_scan_code(PAUSE, true), pc::SCAN_BREAK);
    EXPECT_EQ(pc_scan_code(4, true), pc::SCAN_A);
}

TEST(SdlScancodeMap, NoTwoUsKeysShareAScanCode)
{
    // Only the ISO key beside Enter doubles the backslash key on purpose.
    std::set<uint16_t> seen;
    for (int usage = 0; usage < 512; ++usage) {
        uint16_t pc = pc_scan_code(usage);
        if (pc == 0 || usage == 50)
            continue;
        EXPECT_TRUE(seen.insert(pc).second) << "usage " << usage << " repeats scan code " << std::hex << pc;
        // A make code never has bit 7 set: that is the break bit.
        EXPECT_EQ(pc & 0x80, 0) << usage;
    }
    EXPECT_GE(seen.size(), 100u);
}

} // namespace
} // namespace hosts
