#include <gtest/gtest.h>

#include "core/draw_buffer.h"
#include "graphics_fixture.h"

namespace {

using graphics_test::GraphicsTest;
using graphics_test::pixel;
using pc::AdapterKind;

void set_shape(uint16_t shape)
{
    pc::Regs r;
    r.ax = 0x0100;
    r.cx = shape;
    pc::int86(0x10, r);
}

void set_position(int row, int column)
{
    pc::Regs r;
    r.ax = 0x0200;
    r.bx = 0x0300;  // the page is ignored
    r.dx = static_cast<uint16_t>(row << 8 | column);
    pc::int86(0x10, r);
}

// Colours of the cell's pixels, line by line.
std::vector<uint8_t> cell_pixels(int column, int row)
{
    std::vector<uint8_t> colours;
    for (int line = 0; line < corvane::char_height; ++line)
        for (int dx = 0; dx < 8; ++dx)
            colours.push_back(pixel(column * 8 + dx, row * corvane::char_height + line));
    return colours;
}

// The XOR image of lines [first, last] over a cell whose pixels were `under`.
std::vector<uint8_t> with_cursor(std::vector<uint8_t> under, int first, int last)
{
    for (int line = first; line <= last; ++line)
        for (int dx = 0; dx < 8; ++dx)
            under[static_cast<size_t>(line * 8 + dx)] = static_cast<uint8_t>(15 - under[static_cast<size_t>(line * 8 + dx)]);
    return under;
}

class CursorShapes : public GraphicsTest, public ::testing::WithParamInterface<AdapterKind> {};

TEST_P(CursorShapes, ShapesMadeForTextCellsFollowTheFontsBottom)
{
    enter_graphics(GetParam());
    bool vga = GetParam() == AdapterKind::VGA;
    struct Case {
        uint16_t shape;
        uint16_t vga;
        uint16_t ega;
    };
    const Case cases[] = {
        {0x0D0E, 0x0E0F, 0x0C0D},  // the underline of a 14-line text cell
        {0x0607, 0x0607, 0x0607},  // lines 0-7 stay
        {0x0007, 0x0007, 0x0007},  // insert shape
        {0x000E, 0x000F, 0x000D},  // block of the 14-line cell: only the end moves
        {0x2000, 0x2000, 0x2000},  // hidden shapes are kept as they are
        {0x2D0E, 0x2D0E, 0x2D0E},
    };
    for (const Case& c : cases) {
        set_shape(c.shape);
        pc::Regs r;
        r.ax = 0x0300;
        pc::int86(0x10, r);
        EXPECT_EQ(r.cx, vga ? c.vga : c.ega) << std::hex << c.shape;
    }
}

INSTANTIATE_TEST_SUITE_P(EgaAndVga, CursorShapes, ::testing::Values(AdapterKind::VGA, AdapterKind::EGA));

TEST_F(GraphicsTest, CursorImageIsErasedBeforeAMove)
{
    enter_graphics();
    uint16_t cells[2] = {corvane::make_cell('A', 0x1E), corvane::make_cell('B', 0x2C)};
    corvane::paint_cells(cells, 2, 4 * 160 + 6 * 2);
    auto a = cell_pixels(6, 4);
    auto b = cell_pixels(7, 4);

    set_position(4, 6);
    set_shape(0x0D0E);
    EXPECT_TRUE(corvane::cursor_drawn);
    EXPECT_EQ(cell_pixels(6, 4), with_cursor(a, 14, 15));

    set_position(4, 7);
    EXPECT_EQ(cell_pixels(6, 4), a);
    EXPECT_EQ(cell_pixels(7, 4), with_cursor(b, 14, 15));

    pc::Regs r;
    r.ax = 0x0300;
    pc::int86(0x10, r);
    EXPECT_EQ(r.dx, 0x0407);
    EXPECT_EQ(r.cx, 0x0E0F);
}

TEST_F(GraphicsTest, PaintingUnderTheCursorKeepsItsImage)
{
    enter_graphics();
    set_position(10, 20);
    set_shape(0x000F);
    corvane::DrawBuffer row{};
    row.fill(corvane::make_cell('W', 0x3A));
    corvane::paint_cells(row.data(), 10, 10 * 160 + 15 * 2);
    corvane::paint_cells(row.data(), 10, 10 * 160 + 15 * 2);
    EXPECT_TRUE(corvane::cursor_drawn);
    auto shown = cell_pixels(20, 10);

    // Hiding the cursor shows what lies under it: the plain painted cell.
    set_shape(0x2000);
    EXPECT_FALSE(corvane::cursor_drawn);
    auto plain = cell_pixels(21, 10);
    EXPECT_EQ(cell_pixels(20, 10), plain);
    EXPECT_EQ(shown, with_cursor(plain, 0, 15));
}

TEST_F(GraphicsTest, HiddenShapeDrawsNothing)
{
    enter_graphics();
    graphics_test::fill_screen(3);
    auto before = graphics_test::planes();
    set_shape(0x2000);
    set_position(2, 2);
    EXPECT_EQ(graphics_test::planes(), before);
    set_shape(0x0607);
    set_shape(0x2000);
    EXPECT_EQ(graphics_test::planes(), before);
    // A shape whose end lies above its start only flips the flag.
    set_shape(0x0703);
    EXPECT_EQ(graphics_test::planes(), before);
}

TEST_F(GraphicsTest, CursorOffTheScreenTouchesNoPixels)
{
    enter_graphics();
    auto before = graphics_test::planes();
    set_shape(0x000F);
    set_position(40, 3);
    set_position(3, 90);
    EXPECT_EQ(graphics_test::planes(), before);
    // Lines beyond the font are left out, not drawn into the next cell
    // row or the solid colours after the screen.
    corvane::cursor_shape = 0x1E1F;
    corvane::cursor_position = 0x1D4F;
    corvane::update_cursor();
    EXPECT_EQ(graphics_test::planes(), before);
    set_shape(0x2000);
    EXPECT_EQ(graphics_test::planes(), before);
}

TEST_F(GraphicsTest, OtherVideoFunctionsReachTheBios)
{
    enter_graphics();
    pc::Regs r;
    r.ax = 0x0F00;
    pc::int86(0x10, r);
    EXPECT_EQ(r.al(), 0x12);
    EXPECT_EQ(r.ah(), 80);
}

} // namespace
