/*
 * Tests the interrupt 0x33 mouse driver by moving an emulated mouse on the host side and reading
 * back what a program would see. Movement arrives in screen pixels, is converted to driver units
 * for the current video mode, is held inside the set ranges, and is then returned by function 3 or
 * passed to an installed callback. The fixture's callback appends to a shared list of reports, so
 * their order can be checked too.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/bios_data.h"
#include "platform/mouse_driver.h"
#include "platform/pc.h"
#include "tests/support/machine_fixture.h"

namespace {

using namespace pc;

// The registers a callback receives, in the order AX, BX, CX, DX.
struct Report {
    uint16_t condition, buttons, x, y;
    bool operator==(const Report&) const = default;
};

// Lets a failed comparison print the fields as numbers; googletest would otherwise show the raw
// bytes.
std::ostream& operator<<(std::ostream& out, const Report& r)
{
    return out << "{" << r.condition << ", " << r.buttons << ", " << r.x << ", " << r.y << "}";
}

class MouseTest : public support::MachineFixture {
protected:
    // Calls one driver function and returns the registers as it left them. BX cannot be passed in,
    // so functions that take a button number in BX get the default from Regs.
    Regs mouse(uint16_t function, uint16_t cx = 0, uint16_t dx = 0)
    {
        Regs r;
        r.ax = function;
        r.cx = cx;
        r.dx = dx;
        int86(0x33, r);
        return r;
    }

    // Function 0x0C takes the condition mask in CX and the routine's far address in ES:DX. The
    // handler captures the fixture and appends to reports.
    void install_callback(uint16_t mask)
    {
        FarPtr routine = register_handler("test.mouse", [this](Regs& r) {
            reports.push_back({r.ax, r.bx, r.cx, r.dx});
        });
        Regs r;
        r.ax = 0x0C;
        r.cx = mask;
        r.es = routine.seg;
        r.dx = routine.off;
        int86(0x33, r);
    }

    // Writes just the BIOS data bytes and does not tell the driver, which has to notice the new
    // mode itself. The row count is stored less one, so 29 means 30 rows.
    void set_video_mode(uint8_t mode, uint8_t rows_minus_one)
    {
        poke8(BDA_VIDEO_MODE, mode);
        poke8(BDA_VIDEO_ROWS, rows_minus_one);
    }

    std::vector<Report> reports;
};

TEST_F(MouseTest, ResetReportsTwoButtonsWithThePointerHiddenAndCentred)
{
    // Moves the pointer off centre and shows it, so that the reset has something to undo.
    mouse(0x04, 10, 10);
    mouse(0x01);
    Regs r = mouse(0x00);
    EXPECT_EQ(r.ax, 0xFFFF);
    EXPECT_EQ(r.bx, 2);
    EXPECT_FALSE(machine().mouse().pointer_shown());
    EXPECT_EQ(machine().mouse().show_count(), -1);
    r = mouse(0x03);
    EXPECT_EQ(r.cx, 320);
    EXPECT_EQ(r.dx, 100) << "the text screen is 200 units high";
}

TEST_F(MouseTest, ShowAndHideNestThroughTheCounter)
{
    struct Step {
        uint16_t function;
        bool shown;
    };
    // Starting from -1, the counter runs 0, 0, -1, -2, -1, 0. After two hides the first show is
    // therefore not enough, and the pointer is visible just at 0.
    const Step steps[] = {{0x01, true}, {0x01, true}, {0x02, false}, {0x02, false}, {0x01, false}, {0x01, true}};
    for (const Step& s : steps) {
        mouse(s.function);
        EXPECT_EQ(machine().mouse().pointer_shown(), s.shown) << machine().mouse().show_count();
    }
    EXPECT_EQ(machine().mouse().show_count(), 0) << "a show never raises the counter above 0";
}

TEST_F(MouseTest, TextModeCoordinatesAreEightUnitsPerCell)
{
    // Cell (10, 5) on the 640x400 picture, lower half of the cell.
    support::mouse_to_pixel(machine(), 10 * 8 + 3, 5 * 16 + 12);
    Regs r = mouse(0x03);
    EXPECT_EQ(r.cx, 83);
    EXPECT_EQ(r.dx, 5 * 8 + 6);
    EXPECT_EQ(r.cx / 8, 10);
    EXPECT_EQ(r.dx / 8, 5);
    EXPECT_EQ(machine().mouse().pointer_pixel_x(), 83);
    // Converted back from driver units: 46 * 2 = 92.
    EXPECT_EQ(machine().mouse().pointer_pixel_y(), 92);
}

TEST_F(MouseTest, PositionStaysInsideTheRanges)
{
    mouse(0x07, 80, 16);  // given the wrong way round
    mouse(0x08, 8, 40);
    // Pixel (639, 399) is beyond both limits once converted, so it stops at 80 and 40.
    support::mouse_to_pixel(machine(), 639, 399);
    Regs r = mouse(0x03);
    EXPECT_EQ(r.cx, 80);
    EXPECT_EQ(r.dx, 40);
    // Setting the position by function 4 obeys the ranges as well: (0, 0) becomes (16, 8).
    mouse(0x04, 0, 0);
    r = mouse(0x03);
    EXPECT_EQ(r.cx, 16);
    EXPECT_EQ(r.dx, 8);
    support::mouse_to_pixel(machine(), -50, 100000);
    r = mouse(0x03);
    EXPECT_EQ(r.cx, 16);
    EXPECT_EQ(r.dx, 40);
}

TEST_F(MouseTest, CallbackGetsOnlyTheConditionsInItsMask)
{
    struct Case {
        // One bit per condition: 0x01 move, 0x02 and 0x04 left press and release, 0x08 and 0x10
        // right press and release.
        uint16_t mask;
        std::vector<uint16_t> conditions;
    };
    // The same gestures each time: move, left press and release, right press and release.
    const Case cases[] = {
        {0xFFFF, {0x01, 0x02, 0x04, 0x08, 0x10}},
        {0x01, {0x01}},
        {0x06, {0x02, 0x04}},
        {0x18, {0x08, 0x10}},
        {0x1E, {0x02, 0x04, 0x08, 0x10}},
        {0x00, {}},
    };
    int x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        install_callback(c.mask);
        reports.clear();
        // Each case needs a new position, since a move to the same place reports nothing and the
        // 0x01 condition would be missing.
        x += 16;
        support::mouse_to_pixel(machine(), x, 40);
        support::mouse_button(machine(), 0, true);
        support::mouse_button(machine(), 0, false);
        support::mouse_button(machine(), 1, true);
        support::mouse_button(machine(), 1, false);
        std::vector<uint16_t> got;
        for (const Report& r : reports)
            got.push_back(r.condition);
        EXPECT_EQ(got, c.conditions);
    }
}

TEST_F(MouseTest, CallbackCarriesButtonsAndPosition)
{
    install_callback(0xFFFF);
    support::mouse_to_pixel(machine(), 100, 50);
    support::mouse_button(machine(), 0, true);
    support::mouse_button(machine(), 1, true);
    support::mouse_button(machine(), 0, false);
    support::mouse_button(machine(), 2, true);
    support::mouse_button(machine(), 1, true);  // no change, no report
    const std::vector<Report> expected = {
        {0x01, 0, 100, 25}, {0x02, 1, 100, 25}, {0x08, 3, 100, 25}, {0x04, 2, 100, 25}, {0x20, 6, 100, 25},
    };
    EXPECT_EQ(reports, expected);
    support::mouse_to_pixel(machine(), 100, 51);
    EXPECT_EQ(reports.size(), expected.size()) << "the same driver position is no move";
}

TEST_F(MouseTest, DisabledInterruptsDeferTheCallbackUntilSti)
{
    install_callback(0xFFFF);
    cli();
    // Goes straight to the device instead of through the support helper, so the tests below
    // control when the interrupt is delivered.
    machine().mouse().host_button(0, true);
    machine().interrupt_point();
    in8(0x61);  // any interrupt point
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(machine().mouse().buttons(), 0) << "the driver has not seen the interrupt yet";
    sti();
    machine().interrupt_point();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].condition, 0x02);
}

TEST_F(MouseTest, CallbackIsRemovedByMaskZeroAndByReset)
{
    install_callback(0xFFFF);
    // Gives one report and one press count, which the reset must then cut off and clear.
    support::mouse_button(machine(), 0, true);
    mouse(0x00);
    support::mouse_button(machine(), 0, false);
    EXPECT_EQ(reports.size(), 1u);
    Regs r = mouse(0x05, 0, 0);  // BX = 0: left-button presses
    EXPECT_EQ(r.bx, 0) << "reset forgets the press counts";
}

TEST_F(MouseTest, GraphicsModesUsePixelsAndTheDriverFollowsTheModeChange)
{
    support::mouse_to_pixel(machine(), 320, 200);  // text mode: driver (320, 100)
    set_video_mode(0x12, 29);
    Regs r = mouse(0x03);
    EXPECT_EQ(r.cx, 320);
    EXPECT_EQ(r.dx, 240) << "the same place on the new screen";
    support::mouse_to_pixel(machine(), 639, 479);
    r = mouse(0x03);
    EXPECT_EQ(r.cx, 639);
    EXPECT_EQ(r.dx, 479);
    EXPECT_EQ(machine().mouse().pointer_pixel_y(), 479);

    set_video_mode(0x10, 24);
    // The reset centres the pointer using the mode just set: 350 / 2 = 175.
    r = mouse(0x00);
    r = mouse(0x03);
    EXPECT_EQ(r.dx, 175) << "centred on the 640x350 screen";
}

TEST_F(MouseTest, GeometryOfTheVideoModes)
{
    struct Case {
        uint8_t mode;
        int columns, rows, char_height;
        MouseGeometry geometry;
    };
    // Text rows use 8 driver units per character row, whatever the font height: 25 rows give 200
    // and 50 give 400. A character height of 0 falls back to 16 in mode 0x07 and to 14 in mode
    // 0x10. Mode 0x13 is 320 pixels wide but keeps 640 units across.
    const Case cases[] = {
        {0x03, 80, 25, 16, {true, 640, 400, 640, 200, 16}},
        {0x03, 80, 50, 8, {true, 640, 400, 640, 400, 8}},
        {0x07, 80, 25, 0, {true, 640, 400, 640, 200, 16}},
        {0x03, 80, 25, 14, {true, 640, 350, 640, 200, 14}},
        {0x10, 80, 25, 14, {false, 640, 350, 640, 350, 14}},
        {0x10, 80, 25, 0, {false, 640, 350, 640, 350, 14}},
        {0x12, 80, 30, 16, {false, 640, 480, 640, 480, 16}},
        {0x13, 40, 25, 8, {false, 320, 200, 640, 200, 8}},
    };
    for (const Case& c : cases) {
        MouseGeometry g = mouse_geometry_for_mode(c.mode, c.columns, c.rows, c.char_height);
        EXPECT_TRUE(g == c.geometry) << "mode " << int(c.mode) << " rows " << c.rows;
    }
}

TEST_F(MouseTest, WithoutAMouseVector33IsNull)
{
    MachineConfig config = support::test_config();
    config.mouse_present = false;
    restart(config);
    EXPECT_TRUE(get_vector(0x33).is_null());
    // Host input must be harmless when no driver is there to take it.
    support::mouse_to_pixel(machine(), 10, 10);
    support::mouse_button(machine(), 0, true);
    EXPECT_FALSE(machine().mouse().pointer_shown());
    Regs r = mouse(0x00);
    // The 0 is the function number passed in. A program tells the two cases apart because a
    // present driver answers reset with 0xFFFF.
    EXPECT_EQ(r.ax, 0) << "a null vector leaves the registers alone";
}

} // namespace
