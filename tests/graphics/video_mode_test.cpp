/*
 * Checks how the graphics video module enters and leaves its EGA and VGA modes, and how it gives
 * up when it can't. The tests follow the path from module start-up, which swaps the video entry
 * points, through mode setting to the interrupt hooks that start_video() puts in and stop_video()
 * takes out. The refusals end the program, so they run as death tests whose exit routine inspects
 * the screen from inside the dying process. Module variables are global, which is why each test
 * begins with start() or enter_graphics().
 */
#include <gtest/gtest.h>

#include <string>

#include "core/runtime.h"
#include "graphics/adapter_detect.h"
#include "graphics_fixture.h"

namespace {

using graphics_test::GraphicsTest;
using pc::AdapterKind;

uint8_t bios_mode()
{
    pc::Regs r;
    // Function 0x0F returns the current mode in AL. The call goes through vector 0x10, so it meets
    // the module's hook while that is installed.
    r.ax = 0x0F00;
    pc::int86(0x10, r);
    return r.al();
}

// One row of the table: the adapter and the requested mode, then the mode and text grid that must
// come out.
struct ModeCase {
    AdapterKind kind;
    uint16_t request;
    uint8_t mode;
    uint8_t width;
    uint8_t height;
    uint8_t char_height;
};

class GraphicsModeSet : public GraphicsTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(GraphicsModeSet, EndsInTheAdaptersGraphicsMode)
{
    const ModeCase& c = GetParam();
    start(c.kind);
    corvane::graphics_set_screen_mode(c.request);
    EXPECT_EQ(corvane::screen_mode, c.mode);
    EXPECT_EQ(bios_mode(), c.mode);
    EXPECT_EQ(corvane::screen_width, c.width);
    EXPECT_EQ(corvane::screen_height, c.height);
    EXPECT_EQ(corvane::char_height, c.char_height);
    EXPECT_EQ(corvane::char_width, 8);
    EXPECT_EQ(corvane::pixel_width, 640);
    // 30 rows of 16 lines make 480, and 25 rows of 14 make 350.
    EXPECT_EQ(corvane::pixel_height, c.height * c.char_height);
    EXPECT_EQ(corvane::bytes_per_row, 80);
    EXPECT_TRUE(corvane::retrace_sync);
    EXPECT_EQ(corvane::screen_buffer, (pc::FarPtr{0, 0xA000}));
    EXPECT_EQ(corvane::screen_run_hook, &corvane::paint_cells_run_hook);
    // The first byte past the visible picture: 480 * 80 = 38400 or 350 * 80 = 28000.
    EXPECT_EQ(corvane::solid_colour_offset, c.mode == 0x12 ? 38400 : 28000);
    EXPECT_EQ(corvane::cursor_shape, 0x2000);
    EXPECT_FALSE(corvane::cursor_drawn);
    // The sixteen solid colour bytes right after the screen.
    uint16_t bytes = static_cast<uint16_t>(corvane::solid_colour_offset);
    for (int colour = 0; colour < 16; ++colour) {
        // Each colour owns one byte, so eight pixels. In mode 0x12 the row is 480, just below the
        // screen, and colour 5 covers x 40 to 47.
        int x = (bytes % 80 + colour) * 8;
        int y = bytes / 80;
        for (int dx = 0; dx < 8; ++dx)
            ASSERT_EQ(graphics_test::pixel(x + dx, y), colour) << "solid colour " << colour;
    }
}

// The requests cover the automatic choice on both adapters, a high byte that must be ignored
// (0x0112), the smaller mode on a VGA, and mode 0x12 on an EGA, which falls back to 0x10.
INSTANTIATE_TEST_SUITE_P(Modes, GraphicsModeSet,
                         ::testing::Values(ModeCase{AdapterKind::VGA, corvane::MODE_AUTO, 0x12, 80, 30, 16},
                                           ModeCase{AdapterKind::EGA, corvane::MODE_AUTO, 0x10, 80, 25, 14},
                                           ModeCase{AdapterKind::VGA, 0x0112, 0x12, 80, 30, 16},
                                           ModeCase{AdapterKind::VGA, 0x10, 0x10, 80, 25, 14},
                                           ModeCase{AdapterKind::EGA, 0x12, 0x10, 80, 25, 14}));

TEST_F(GraphicsTest, ModuleStartUpReplacesTheEntryPointsAndEmptiesTheOwnerIds)
{
    start();
    // An id in use beforehand makes the emptying visible below.
    corvane::claim_owner_id(7);
    corvane::init_video_module();
    EXPECT_EQ(corvane::start_video, &corvane::default_start_video);
    // This must follow init_video_module(), which puts the default routines into the same entry
    // points.
    corvane::init_cograph_module();
    EXPECT_EQ(corvane::start_video, &corvane::graphics_start_video);
    EXPECT_EQ(corvane::set_screen_mode, &corvane::graphics_set_screen_mode);
    EXPECT_EQ(corvane::stop_video, &corvane::graphics_stop_video);
    EXPECT_FALSE(corvane::is_owner_id_used(7));
    EXPECT_EQ(corvane::alloc_owner_id(), 1);
}

// The exit routine runs in the dying process after the message: it checks
// that the text mode is back with the message on its screen, and reports
// through the exit code.
uint8_t g_expected_mode = 0;
// Each failed check leaves with its own code, 1 to 4, so the death test's report tells which one
// it was. When every check passes the routine returns, and the program's own code 255 stands.
void check_screen_at_exit()
{
    uint8_t mode = pc::peek8(pc::BDA_VIDEO_MODE);
    if (mode != g_expected_mode)
        std::_Exit(1);
    // Mode 7 has its text at segment B000, the colour text modes at B800.
    uint32_t screen = mode == 7 ? 0xB0000 : 0xB8000;
    std::string text;
    // A cell is two bytes with the character first, so stepping by two skips the attributes.
    for (uint32_t cell = 0; cell < 80 * 25; ++cell)
        text += static_cast<char>(pc::peek8(screen + 2 * cell));
    size_t at = text.find(std::string(corvane::MODE_NOT_SUPPORTED_MESSAGE));
    if (at == std::string::npos)
        std::_Exit(2);
    // The line after the message stays empty; the cursor sits below it.
    size_t next_row = (at / 80 + 1) * 80;
    if (text.substr(next_row, 80) != std::string(80, ' '))
        std::_Exit(3);
    // The second byte of the cursor word is the row. A message in row 3 leaves row 4 blank and the
    // cursor in row 5.
    if (pc::peek8(pc::BDA_CURSOR_POSITIONS + 1) != at / 80 + 2)
        std::_Exit(4);
}

class UnsupportedAdapter : public GraphicsTest, public ::testing::WithParamInterface<AdapterKind> {};

TEST_P(UnsupportedAdapter, VideoStartEndsWithTheMessageAndCode255)
{
    // The threadsafe style runs the test afresh in a child process, so the machine and the
    // expected mode have to be set up inside the statement.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            start(GetParam());
            corvane::reset_runtime();
            g_expected_mode = bios_mode();
            corvane::add_exit_routine(check_screen_at_exit);
            corvane::start_video();
        },
        ::testing::ExitedWithCode(255), "");
}

INSTANTIATE_TEST_SUITE_P(NoEgaOrVga, UnsupportedAdapter,
                         ::testing::Values(AdapterKind::CGA, AdapterKind::MDA, AdapterKind::HERCULES));

TEST_F(GraphicsTest, TextModeRequestOnVgaIsRefusedAndRestoresTheStartUpMode)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            enter_graphics(AdapterKind::VGA);
            corvane::reset_runtime();
            g_expected_mode = 3;
            corvane::add_exit_routine(check_screen_at_exit);
            corvane::graphics_set_screen_mode(0x03);
        },
        ::testing::ExitedWithCode(255), "");
}

class VideoStartStop : public GraphicsTest, public ::testing::WithParamInterface<AdapterKind> {};

// Start shows the banner and consumes one key; stop gives the vectors and
// the text mode back. A second start (after the command shell) waits again.
TEST_P(VideoStartStop, HooksLiveFromStartToStop)
{
    start(GetParam());
    // The vectors are noted before the start, as the reference for both the saved copies and the
    // restoring.
    pc::FarPtr bios_video = pc::get_vector(0x10);
    pc::FarPtr bios_mouse = pc::get_vector(0x33);
    uint8_t text_mode = bios_mode();

    // The key is queued beforehand because start_video() waits for one; 0x1C0D is Enter.
    graphics_test::queue_key(0x1C0D);
    corvane::start_video();
    EXPECT_EQ(graphics_test::keys_waiting(), 0);
    EXPECT_EQ(corvane::startup_screen_mode, text_mode);
    EXPECT_EQ(pc::get_vector(0x10), corvane::video_hook_address());
    EXPECT_EQ(pc::get_vector(0x33), corvane::mouse_hook_address());
    EXPECT_EQ(corvane::saved_video_vector, bios_video);
    EXPECT_EQ(corvane::saved_mouse_vector, bios_mouse);
    for (uint8_t owner : corvane::owner_map)
        ASSERT_EQ(owner, 0);
    // The data area gives the mode without passing through the hook that now sits on vector 0x10.
    EXPECT_EQ(pc::peek8(pc::BDA_VIDEO_MODE), GetParam() == AdapterKind::VGA ? 0x12 : 0x10);

    corvane::stop_video();
    EXPECT_EQ(pc::get_vector(0x10), bios_video);
    EXPECT_EQ(pc::get_vector(0x33), bios_mouse);
    EXPECT_EQ(bios_mode(), text_mode);

    // Two keys, so that the count afterwards shows that a start takes exactly one. The Enter left
    // over serves the third start.
    graphics_test::queue_key(0x011B);
    graphics_test::queue_key(0x1C0D);
    corvane::start_video();
    EXPECT_EQ(graphics_test::keys_waiting(), 1);
    // A start without a stop between must not chain the hooks to themselves.
    corvane::start_video();
    // Had the third start saved the vector again, it would hold the module's own hook, and passing
    // a call on would loop for ever.
    EXPECT_EQ(corvane::saved_video_vector, bios_video);
    corvane::stop_video();
    EXPECT_EQ(pc::get_vector(0x10), bios_video);
    EXPECT_EQ(pc::get_vector(0x33), bios_mouse);
}

INSTANTIATE_TEST_SUITE_P(EgaAndVga, VideoStartStop, ::testing::Values(AdapterKind::VGA, AdapterKind::EGA));

TEST_F(GraphicsTest, StopVideoWithoutStartLeavesTheScreenAlone)
{
    start();
    uint8_t mode = bios_mode();
    corvane::graphics_stop_video();
    EXPECT_EQ(bios_mode(), mode);
    EXPECT_FALSE(corvane::hooks_installed);
}

TEST_F(GraphicsTest, ResetGraphicsControllerRestoresTheDefaults)
{
    enter_graphics();
    // The registers are first set to values other than the defaults, or the reset would prove
    // nothing.
    corvane::gc_write(corvane::GC_BIT_MASK, 0x0F);
    corvane::gc_write(corvane::GC_MODE, 0x0A);
    corvane::gc_write(corvane::GC_DATA_ROTATE, 0x18);
    corvane::gc_write(corvane::GC_COLOUR_DONT_CARE, 0);
    corvane::reset_graphics_controller();
    auto read_gc = [](uint8_t reg) {
        // The index port selects the register; its value is then read from the next port.
        pc::out8(corvane::GC_INDEX_PORT, reg);
        return pc::in8(corvane::GC_INDEX_PORT + 1);
    };
    EXPECT_EQ(read_gc(corvane::GC_BIT_MASK), 0xFF);
    // Mask 0x0B keeps the write mode (bits 0 and 1) and the read mode (bit 3); the other bits are
    // not checked.
    EXPECT_EQ(read_gc(corvane::GC_MODE) & 0x0B, 0);
    EXPECT_EQ(read_gc(corvane::GC_DATA_ROTATE), 0);
    EXPECT_EQ(read_gc(corvane::GC_COLOUR_DONT_CARE), 0x0F);
}

} // namespace
