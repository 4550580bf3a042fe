#include <gtest/gtest.h>

#include "core/draw_buffer.h"
#include "core/event_manager.h"
#include "graphics_fixture.h"
#include "platform/mouse_driver.h"

namespace {

using graphics_test::GraphicsTest;
using pc::AdapterKind;

struct Report {
    int calls = 0;
    pc::Regs regs;
};

Report g_report;

void install_callback(uint16_t mask, pc::FarPtr routine)
{
    pc::Regs r;
    r.ax = 0x000C;
    r.cx = mask;
    r.dx = routine.off;
    r.es = routine.seg;
    pc::int86(0x33, r);
}

pc::FarPtr program_callback()
{
    return pc::register_handler("test.program_mouse_callback", [](pc::Regs& r) {
        ++g_report.calls;
        g_report.regs = r;
    });
}

// The program's start-up order: the mouse found, video started (the banner
// waits for the Enter queued here), then the event manager's callback.
void start_video_and_events()
{
    corvane::reset_event_manager();
    corvane::detect_mouse();
    graphics_test::queue_key(0x1C0D);
    corvane::start_video();
    corvane::start_events();
}

class MouseTranslation : public GraphicsTest, public ::testing::WithParamInterface<AdapterKind> {};

// The program's routine gets 1/8-cell units: pixel (320, 240) in mode 0x12
// is (320, 120), cell column 40, row 15; in mode 0x10 row 240 / 14 = 17.
TEST_P(MouseTranslation, CallbackReceivesEighthsOfCells)
{
    enter_graphics(GetParam());
    g_report = {};
    pc::Regs reset;
    reset.ax = 0;
    pc::int86(0x33, reset);
    install_callback(0x001F, program_callback());
    EXPECT_EQ(corvane::recorded_mouse_callback, program_callback());
    EXPECT_EQ(corvane::recorded_mouse_mask, 0x001F);

    // The reset put the pointer in the middle; come to (320, 240) from elsewhere.
    machine().mouse().host_move(10, 10);
    machine().mouse().host_move(320, 240);
    machine().interrupt_point();
    ASSERT_GE(g_report.calls, 2);
    EXPECT_EQ(g_report.regs.cx, 320);
    EXPECT_EQ(g_report.regs.dx, GetParam() == AdapterKind::VGA ? 120 : 137);
    EXPECT_EQ(g_report.regs.cx / 8, 40);
    EXPECT_EQ(g_report.regs.dx / 8, GetParam() == AdapterKind::VGA ? 15 : 17);
    EXPECT_TRUE(g_report.regs.ax & 0x0001) << "a movement report";
    EXPECT_EQ(corvane::mouse_pixel_position.x, 320);
    EXPECT_EQ(corvane::mouse_pixel_position.y, 240);

    // A direct read is not translated.
    pc::Regs read;
    read.ax = 0x0003;
    pc::int86(0x33, read);
    EXPECT_EQ(read.cx, 320);
    EXPECT_EQ(read.dx, 240);
}

INSTANTIATE_TEST_SUITE_P(EgaAndVga, MouseTranslation, ::testing::Values(AdapterKind::VGA, AdapterKind::EGA));

// The whole road: the event manager installs its callback after video has
// started, through the hook, and sees cells.
TEST_F(GraphicsTest, EventManagerSeesCellsInGraphicsMode)
{
    start(AdapterKind::VGA);
    start_video_and_events();
    ASSERT_GT(corvane::mouse_button_count, 0);
    machine().mouse().host_move(10, 10);
    machine().mouse().host_move(320, 240);
    machine().interrupt_point();
    EXPECT_EQ(corvane::mouse_where.x, 40);
    EXPECT_EQ(corvane::mouse_where.y, 15);
    machine().mouse().host_move(639, 479);
    machine().interrupt_point();
    EXPECT_EQ(corvane::mouse_where.x, 79);
    EXPECT_EQ(corvane::mouse_where.y, 29);
    corvane::stop_events();
    corvane::stop_video();
}

// Before the first report the event manager knows only what it read when
// it started: the pointer that the driver's reset put in the middle of the
// screen is in the middle cell in either graphics mode, and back in text
// mode the read is in eighths of a cell again.
TEST_P(MouseTranslation, EventsStartFromTheCellUnderThePointer)
{
    start(GetParam());
    start_video_and_events();
    ASSERT_GT(corvane::mouse_button_count, 0);
    EXPECT_EQ(corvane::mouse_where.x, 40);
    EXPECT_EQ(corvane::mouse_where.y, GetParam() == AdapterKind::VGA ? 15 : 12);
    corvane::stop_events();
    corvane::stop_video();

    pc::Regs place;
    place.ax = 0x0004;
    place.cx = 8 * 10;
    place.dx = 8 * 20;
    pc::int86(0x33, place);
    corvane::start_events();
    EXPECT_EQ(corvane::mouse_where.x, 10);
    EXPECT_EQ(corvane::mouse_where.y, 20);
    corvane::stop_events();
}

// Without a mouse driver the mouse vector is null, and a call through it
// would run the vector table as code: the driver makes none, from its start
// with the mouse reset to the painted runs that hide and show the pointer.
TEST_F(GraphicsTest, WithoutAMouseDriverNothingIsCalledThroughTheNullVector)
{
    start(AdapterKind::VGA, /*mouse_present=*/false);
    start_video_and_events();
    EXPECT_EQ(corvane::mouse_button_count, 0);
    EXPECT_TRUE(pc::get_vector(0x33).is_null()) << "a program still sees that there is no mouse";
    const uint16_t cells[] = {corvane::make_cell('A', 0x1E), corvane::make_cell('B', 0x1E)};
    corvane::paint_cells(cells, 2, 160);
    corvane::stop_events();
    corvane::stop_video();
    EXPECT_EQ(machine().null_calls(), 0u);
}

TEST_F(GraphicsTest, RemovedCallbackIsNeverCalled)
{
    enter_graphics();
    g_report = {};
    install_callback(0x001F, program_callback());
    install_callback(0, pc::FarPtr{});
    EXPECT_TRUE(corvane::recorded_mouse_callback.is_null());
    EXPECT_EQ(corvane::recorded_mouse_mask, 0);
    machine().mouse().host_move(100, 100);
    machine().interrupt_point();
    EXPECT_EQ(g_report.calls, 0);
}

} // namespace
