/*
 * Runs text mode video control against a simulated PC and checks the result in the screen
 * variables, the BIOS data area, video memory and the BIOS cursor calls. Each test calls start()
 * first, because that builds the machine and then sets the module's global variables from the mode
 * it finds. A test that changes adapter calls start() again, so nothing of the former machine
 * carries over. The adapter decides the row count, the screen segment and whether writes wait for
 * retrace.
 */
#include <gtest/gtest.h>

#include "core/draw_buffer.h"
#include "graphics_fixture.h"

namespace {

using pc::AdapterKind;

class TextScreen : public ::testing::Test {
protected:
    void start(AdapterKind adapter)
    {
        // The old machine goes before the new one is built; the assignment below alone would have
        // both alive for a moment.
        machine_.reset();
        machine_ = std::make_unique<pc::Machine>(graphics_test::config_for(adapter));
        corvane::init_video_module();
    }

    static void bios_set_mode(uint8_t mode)
    {
        pc::Regs r;
        // The mode fills AL and leaves AH zero, which is the BIOS function that sets a mode.
        r.ax = mode;
        pc::int86(0x10, r);
    }

    static uint16_t bios_cursor_shape()
    {
        pc::Regs r;
        // Function 3 returns the cursor's scan lines in CX; bit 0x2000 there means a hidden
        // cursor.
        r.ax = 0x0300;
        pc::int86(0x10, r);
        return r.cx;
    }

    std::unique_ptr<pc::Machine> machine_;
};

TEST_F(TextScreen, ModuleStartUpNamesTheCurrentMode)
{
    start(AdapterKind::VGA);
    EXPECT_EQ(corvane::screen_mode, corvane::MODE_TEXT_COLOR80);
    // The start-up mode stays 0xFFFF until start_video() records a real one.
    EXPECT_EQ(corvane::startup_screen_mode, 0xFFFF);
    bios_set_mode(0x13);
    corvane::init_video_module();
    EXPECT_EQ(corvane::screen_mode, corvane::MODE_TEXT_COLOR80) << "graphics modes become mode 3";
    start(AdapterKind::MDA);
    EXPECT_EQ(corvane::screen_mode, corvane::MODE_TEXT_MONO);
}

TEST_F(TextScreen, SetModeDerivesTheScreenVariables)
{
    start(AdapterKind::VGA);
    corvane::default_set_screen_mode(0x0010);  // not a text mode: colour text instead
    EXPECT_EQ(corvane::screen_mode, corvane::MODE_TEXT_COLOR80);
    EXPECT_EQ(corvane::screen_width, 80);
    EXPECT_EQ(corvane::screen_height, 25);
    EXPECT_FALSE(corvane::retrace_sync) << "a VGA BIOS reports its rows";
    EXPECT_EQ(corvane::screen_buffer, (pc::FarPtr{0, 0xB800}));
    EXPECT_EQ(pc::peek16(pc::BDA_EQUIPMENT) & 0x30, 0x20);
    EXPECT_EQ(bios_cursor_shape() & 0x2000, 0x2000) << "the hardware cursor is hidden";
    EXPECT_NE(corvane::default_cursor_shape & 0x2000, 0x2000);

    corvane::default_set_screen_mode(corvane::MODE_TEXT_COLOR80 | corvane::MODE_FONT_8X8);
    EXPECT_EQ(corvane::screen_mode, corvane::MODE_TEXT_COLOR80 | corvane::MODE_FONT_8X8);
    // The 8x8 font divides the VGA's 400 scan lines into 50 rows; on the EGA 350 lines give 43.
    EXPECT_EQ(corvane::screen_height, 50);
}

TEST_F(TextScreen, FortyThreeLinesOnEga)
{
    start(AdapterKind::EGA);
    corvane::default_set_screen_mode(corvane::MODE_TEXT_COLOR80 | corvane::MODE_FONT_8X8);
    EXPECT_EQ(corvane::screen_height, 43);
    EXPECT_EQ(pc::peek8(pc::BDA_EGA_INFO) & 1, 1);
    EXPECT_EQ(corvane::default_cursor_shape, 0x0600);
    corvane::default_set_screen_mode(corvane::MODE_TEXT_COLOR80);
    EXPECT_EQ(corvane::screen_height, 25);
    EXPECT_EQ(pc::peek8(pc::BDA_EGA_INFO) & 1, 0);
}

TEST_F(TextScreen, ColourAdapterWithoutRowCountWaitsForRetrace)
{
    start(AdapterKind::CGA);
    corvane::default_set_screen_mode(corvane::MODE_TEXT_COLOR80);
    EXPECT_TRUE(corvane::retrace_sync);
    uint16_t cells[3] = {corvane::make_cell('a', 0x1F), corvane::make_cell('b', 0x2F), corvane::make_cell('c', 0x3F)};
    // Row 1, column 5 counted from zero: cell 85, byte offset 170.
    pc::FarPtr dest{static_cast<uint16_t>(2 * (80 + 5)), 0xB800};
    corvane::screen_run_hook(dest, cells, 3, false, 0x08);
    EXPECT_EQ(pc::peek16(0xB8000 + 2 * 85), cells[0]);
    EXPECT_EQ(pc::peek16(0xB8000 + 2 * 87), cells[2]);
    // With the flag set, the characters keep their codes but take attribute 0x08. A count of two
    // must leave the third cell as the first run wrote it.
    corvane::screen_run_hook(dest, cells, 2, true, 0x08);
    EXPECT_EQ(pc::peek16(0xB8000 + 2 * 85), corvane::make_cell('a', 0x08));
    EXPECT_EQ(pc::peek16(0xB8000 + 2 * 86), corvane::make_cell('b', 0x08));
    EXPECT_EQ(pc::peek16(0xB8000 + 2 * 87), cells[2]);
    EXPECT_TRUE(pc::interrupts_enabled());

    start(AdapterKind::MDA);
    corvane::default_set_screen_mode(corvane::MODE_TEXT_MONO);
    EXPECT_FALSE(corvane::retrace_sync) << "mode 7 never snows";
    EXPECT_EQ(corvane::screen_buffer, (pc::FarPtr{0, 0xB000}));
    EXPECT_EQ(pc::peek16(pc::BDA_EQUIPMENT) & 0x30, 0x30);
}

TEST_F(TextScreen, StartAndStopKeepTheModeAndClearTheScreen)
{
    start(AdapterKind::VGA);
    corvane::stop_video();  // before any start: nothing
    corvane::start_video();
    EXPECT_EQ(corvane::startup_screen_mode, corvane::MODE_TEXT_COLOR80);
    uint16_t shape = corvane::default_cursor_shape;
    // A marked cell in row 6 shows that stopping really clears the screen to blanks with attribute
    // 7.
    pc::poke16(0xB8000 + 2 * 500, corvane::make_cell('x', 0x4E));
    corvane::stop_video();
    EXPECT_EQ(pc::peek16(0xB8000 + 2 * 500), 0x0720);
    EXPECT_EQ(bios_cursor_shape(), shape);
    EXPECT_EQ(pc::peek16(pc::BDA_CURSOR_POSITIONS), 0);
}

} // namespace
