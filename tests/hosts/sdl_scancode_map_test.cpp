#include <gtest/gtest.h>

#include <set>

#include "hosts/sdl/scancode_map.h"
#include "hosts/terminal/scan_codes.h"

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
        {4, SCAN_A, "A"},
        {29, SCAN_Z, "Z"},
        {30, 0x02, "1"},
        {39, SCAN_0, "0"},
        {40, SCAN_ENTER, "Enter"},
        {41, SCAN_ESC, "Esc"},
        {42, SCAN_BACKSPACE, "Backspace"},
        {43, SCAN_TAB, "Tab"},
        {44, SCAN_SPACE, "Space"},
        {53, SCAN_GRAVE, "`"},
        {56, SCAN_SLASH, "/"},
        {58, 0x3B, "F1"},
        {67, SCAN_F10, "F10"},
        {68, SCAN_F11, "F11"},
        {69, SCAN_F12, "F12"},
        {224, SCAN_LEFT_CTRL, "left Ctrl"},
        {225, SCAN_LEFT_SHIFT, "left Shift"},
        {226, SCAN_LEFT_ALT, "left Alt"},
        {228, SCAN_RIGHT_CTRL, "right Ctrl (E0 1D)"},
        {229, SCAN_RIGHT_SHIFT, "right Shift (not extended)"},
        {230, SCAN_RIGHT_ALT, "right Alt (E0 38)"},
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
        {83, SCAN_NUM_LOCK, "Num Lock"},
        {84, 0xE035, "keypad /"},
        {85, SCAN_KP_MULTIPLY, "keypad *"},
        {86, SCAN_KP_MINUS, "keypad -"},
        {87, SCAN_KP_PLUS, "keypad +"},
        {88, 0xE01C, "keypad Enter"},
        {89, SCAN_KP_1, "keypad 1 / End"},
        {95, SCAN_KP_7, "keypad 7 / Home"},
        {96, SCAN_KP_8, "keypad 8 / Up"},
        {98, SCAN_KP_0, "keypad 0 / Ins"},
        {99, SCAN_KP_PERIOD, "keypad . / Del"},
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
    EXPECT_EQ(pc_scan_code(PAUSE, true), SCAN_BREAK);
    EXPECT_EQ(pc_scan_code(4, true), SCAN_A);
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
