#include <gtest/gtest.h>

#include "hosts/sdl/typematic.h"
#include "platform/keyboard_scan_codes.h"

namespace hosts {
namespace {

TEST(SdlTypematic, RepeatsAfterTheDelayAtTheRate)
{
    Typematic t;
    t.press(pc::SCAN_A, 1000);
    EXPECT_EQ(t.ms_until_next(1000), int(TYPEMATIC_DELAY_MS));
    EXPECT_EQ(t.take_due(1000 + TYPEMATIC_DELAY_MS - 1), 0);
    EXPECT_EQ(t.take_due(1000 + TYPEMATIC_DELAY_MS), 1);
    EXPECT_EQ(t.key(), pc::SCAN_A);
    EXPECT_EQ(t.take_due(1000 + TYPEMATIC_DELAY_MS + 1), 0);
    EXPECT_EQ(t.ms_until_next(1000 + TYPEMATIC_DELAY_MS), int(TYPEMATIC_PERIOD_MS));
    EXPECT_EQ(t.take_due(1000 + TYPEMATIC_DELAY_MS + TYPEMATIC_PERIOD_MS), 1);
    // A second of holding gives about eleven characters after the delay.
    Typematic s;
    s.press(pc::SCAN_A, 0);
    int total = 0;
    for (uint64_t ms = 0; ms <= TYPEMATIC_DELAY_MS + 1000; ms += 5)
        total += s.take_due(ms);
    EXPECT_GE(total, 10);
    EXPECT_LE(total, 12);
}

TEST(SdlTypematic, OnlyTheLastKeyPressedRepeats)
{
    Typematic t;
    t.press(pc::SCAN_A, 0);
    t.press(pc::SCAN_B, 300);
    EXPECT_EQ(t.take_due(600), 0);  // B's own delay runs from 300
    EXPECT_EQ(t.take_due(800), 1);
    EXPECT_EQ(t.key(), pc::SCAN_B);
    // Letting go of A changes nothing; letting go of B stops the repeat.
    t.release(pc::SCAN_A);
    EXPECT_EQ(t.take_due(800 + TYPEMATIC_PERIOD_MS), 1);
    t.release(pc::SCAN_B);
    EXPECT_EQ(t.take_due(5000), 0);
    EXPECT_EQ(t.ms_until_next(5000), -1);
}

TEST(SdlTypematic, ShiftKeysNeitherRepeatNorInterrupt)
{
    Typematic t;
    t.press(pc::SCAN_UP, 0);
    t.press(pc::SCAN_LEFT_SHIFT, 100);
    t.press(pc::SCAN_RIGHT_CTRL, 100);
    EXPECT_EQ(t.take_due(TYPEMATIC_DELAY_MS), 1);
    EXPECT_EQ(t.key(), pc::SCAN_UP);
    Typematic u;
    u.press(pc::SCAN_CAPS_LOCK, 0);
    EXPECT_EQ(u.take_due(10000), 0);
}

TEST(SdlTypematic, FallingBehindCatchesUpInABoundedBurst)
{
    Typematic t;
    t.press(pc::SCAN_X, 0);
    EXPECT_EQ(t.take_due(TYPEMATIC_DELAY_MS + 100 * TYPEMATIC_PERIOD_MS), TYPEMATIC_MAX_BURST);
    // And the schedule continues from now, not from long ago.
    EXPECT_EQ(t.take_due(TYPEMATIC_DELAY_MS + 100 * TYPEMATIC_PERIOD_MS + 1), 0);
}

} // namespace
} // namespace hosts
