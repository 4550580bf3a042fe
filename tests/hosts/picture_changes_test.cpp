// The lines a host has yet to show: changes the adapter reports once are
// kept across the calls that hold a frame back, the host's own marks are
// clipped to the picture, and a picture of another height waits whole.
#include <gtest/gtest.h>

#include <vector>

#include "hosts/common/picture_changes.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/vga.h"

namespace {

using hosts::LineSpan;

class PictureChangesTest : public testing::Test {
protected:
    PictureChangesTest() : machine_(config()) { set_mode(0x12); }

    static pc::MachineConfig config()
    {
        pc::MachineConfig c;
        c.clock = pc::ClockKind::VIRTUAL;
        c.mouse_present = false;
        return c;
    }
    static void set_mode(uint8_t mode)
    {
        pc::Regs r;
        r.ax = mode;
        pc::int86(0x10, r);
    }

    pc::Machine machine_;
    hosts::PictureChanges changes_;
};

TEST_F(PictureChangesTest, ChangesWaitUntilShownAndComeInRuns)
{
    pc::Vga& vga = machine_.vga();
    ASSERT_TRUE(changes_.gather(vga));
    EXPECT_EQ(changes_.spans(), (std::vector<LineSpan>{{0, 480}})) << "a new picture waits whole";
    changes_.clear();
    EXPECT_FALSE(changes_.gather(vga));
    EXPECT_TRUE(changes_.spans().empty());

    vga.mark_lines_changed(100, 1);
    ASSERT_TRUE(changes_.gather(vga));
    // Held back: the next report adds to what still waits.
    vga.mark_lines_changed(102, 3);
    vga.mark_lines_changed(479, 1);
    ASSERT_TRUE(changes_.gather(vga));
    EXPECT_EQ(changes_.spans(), (std::vector<LineSpan>{{100, 1}, {102, 3}, {479, 1}}));
    EXPECT_TRUE(changes_.gather(vga)) << "nothing new, but lines still wait";

    changes_.clear();
    EXPECT_FALSE(changes_.any());
    changes_.mark(-5, 10);    // the pointer above the top
    changes_.mark(470, 19);   // and below the bottom
    changes_.mark(200, 0);
    EXPECT_EQ(changes_.spans(), (std::vector<LineSpan>{{0, 5}, {470, 10}}));
}

TEST_F(PictureChangesTest, APictureOfAnotherHeightWaitsWhole)
{
    pc::Vga& vga = machine_.vga();
    (void)changes_.gather(vga);
    changes_.clear();
    set_mode(0x10);
    ASSERT_TRUE(changes_.gather(vga));
    EXPECT_EQ(changes_.height(), 350);
    EXPECT_EQ(changes_.spans(), (std::vector<LineSpan>{{0, 350}}));
}

} // namespace
