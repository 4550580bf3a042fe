// Key presses from the terminal reach the PC as key transitions whose
// shift keys are still down when the program reads the key, and come up
// once it has polled again.
#include <gtest/gtest.h>

#include <vector>

#include "hosts/terminal/key_press_feed.h"
#include "platform/keyboard_layout.h"
#include "platform/keyboard_scan_codes.h"
#include "platform/machine.h"
#include "tests/support/machine_fixture.h"

namespace hosts {
namespace {

class KeyPressFeedTest : public support::MachineFixture {
protected:
    // The shift, Ctrl and Alt flags the BIOS holds once the PC has taken
    // what was sent.
    uint8_t flags_after_delivery()
    {
        deliver();
        return shift_flags() & (pc::SHIFT_EITHER_SHIFT | pc::SHIFT_CTRL | pc::SHIFT_ALT);
    }

    KeyPressFeed feed;
};

TEST_F(KeyPressFeedTest, ShiftsStayDownUntilTheProgramHasPolled)
{
    struct Case {
        KeyPress key;
        uint8_t flags;
    };
    const Case cases[] = {
        {{pc::SCAN_LEFT, KEYMOD_SHIFT}, pc::SHIFT_LEFT_SHIFT},
        {{pc::function_key_scan(5), KEYMOD_CTRL}, pc::SHIFT_CTRL},
        {{pc::SCAN_X, KEYMOD_ALT}, pc::SHIFT_ALT},
        {{pc::SCAN_INSERT, KEYMOD_CTRL | KEYMOD_SHIFT}, pc::SHIFT_LEFT_SHIFT | pc::SHIFT_CTRL},
        {{pc::SCAN_RIGHT, 0}, 0},
    };
    for (const Case& c : cases) {
        feed.press(machine().keyboard(), c.key);
        EXPECT_EQ(flags_after_delivery(), c.flags) << "scan " << c.key.scan;
        EXPECT_EQ(feed.holds_shifts(), c.flags != 0);
        EXPECT_EQ(feed.release_shifts(machine().keyboard()), c.flags != 0);
        EXPECT_EQ(flags_after_delivery(), 0) << "scan " << c.key.scan;
        EXPECT_FALSE(feed.release_shifts(machine().keyboard())) << "released once";
    }
}

TEST_F(KeyPressFeedTest, ANewPressLetsTheShiftsOfTheOneBeforeGo)
{
    // Keys that come faster than the program polls: each is read with its
    // own shift keys only.
    feed.press(machine().keyboard(), {pc::SCAN_LEFT, KEYMOD_SHIFT});
    feed.press(machine().keyboard(), {pc::function_key_scan(5), KEYMOD_CTRL});
    EXPECT_EQ(flags_after_delivery(), pc::SHIFT_CTRL);
    EXPECT_EQ(drain_keys().size(), 2u);
    feed.release_shifts(machine().keyboard());
    EXPECT_EQ(flags_after_delivery(), 0);
}

} // namespace
} // namespace hosts
