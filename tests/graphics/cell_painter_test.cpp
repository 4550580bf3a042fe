/*
 * Paints text cells in graphics mode and checks the resulting pixels, on both EGA and VGA where
 * the font height matters. Each test enters graphics mode first, since the font table, character
 * height and screen height it relies on belong to that mode. A cell's place is given as a byte
 * offset in an 80-column text screen, row * 160 + column * 2, and the checks turn it into pixels 8
 * wide and char_height high. Besides the pixels, painting must keep the owner map up to date and
 * leave the solid colours stored after the visible screen intact.
 */
#include <gtest/gtest.h>

#include "core/draw_buffer.h"
#include "graphics_fixture.h"
#include "platform/screen_reader.h"

namespace {

using corvane::make_cell;
using graphics_test::GraphicsTest;
using graphics_test::pixel;
using pc::AdapterKind;

using graphics_test::cell_shows;
using graphics_test::rom_glyph_row;

class PaintCells : public GraphicsTest, public ::testing::WithParamInterface<AdapterKind> {};

TEST_P(PaintCells, YellowAOnBlueOverTheFontsRows)
{
    enter_graphics(GetParam());
    EXPECT_EQ(corvane::char_height, GetParam() == AdapterKind::VGA ? 16 : 14);
    // Colour 7 is neither the cell's foreground nor its background, so a stray write outside the
    // cell shows up.
    graphics_test::fill_screen(7);
    // The attribute's low four bits are the foreground, 14, and its high four bits the background,
    // 1.
    uint16_t cell = make_cell(0x41, 0x1E);
    // Offset 820 is row 5, column 10. The cell's left edge is at x 80, and its top at y 80 on VGA
    // or y 70 on EGA.
    corvane::paint_cells(&cell, 1, 5 * 160 + 10 * 2);
    EXPECT_TRUE(cell_shows(10, 5, 0x41, 14, 1));
    // The glyph really is drawn: both colours appear in the cell.
    int yellow = 0;
    for (int line = 0; line < corvane::char_height; ++line)
        for (int dx = 0; dx < 8; ++dx)
            yellow += pixel(80 + dx, 5 * corvane::char_height + line) == 14;
    // A cell filled with plain background would have no yellow at all.
    EXPECT_GT(yellow, 10);
    // Its neighbours, above, below and beside, are untouched.
    for (int dx = -1; dx <= 8; ++dx) {
        // Running from -1 to 8 takes in the four diagonal neighbours as well.
        EXPECT_EQ(pixel(80 + dx, 5 * corvane::char_height - 1), 7);
        EXPECT_EQ(pixel(80 + dx, 6 * corvane::char_height), 7);
    }
    for (int line = 0; line < corvane::char_height; ++line) {
        EXPECT_EQ(pixel(79, 5 * corvane::char_height + line), 7);
        EXPECT_EQ(pixel(88, 5 * corvane::char_height + line), 7);
    }
}

// Cell i has background i and foreground 15 - i, which are never equal, so each glyph stays
// visible. The first attribute is 0x0F and the last 0x87.
TEST_P(PaintCells, ARunPaintsEachCellWithItsOwnColours)
{
    enter_graphics(GetParam());
    corvane::DrawBuffer row{};
    const char* text = "Corvane\xB0\xDB";
    for (int i = 0; i < 9; ++i)
        row[static_cast<size_t>(i)] = make_cell(static_cast<uint8_t>(text[i]), static_cast<uint8_t>(0x10 * (i % 16) + 15 - i));
    uint8_t last_row = static_cast<uint8_t>(corvane::screen_height - 1);
    // Nine cells from column 71 end exactly at column 79, the corner of the screen, where an
    // overrun would do the most harm.
    corvane::paint_cells(row.data(), 9, static_cast<uint16_t>(last_row * 160 + 71 * 2));
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(cell_shows(71 + i, last_row, static_cast<uint8_t>(text[i]), static_cast<uint8_t>(15 - i),
                               static_cast<uint8_t>(i % 16)));
    // The solid colours after the screen survived the bottom row.
    int y = corvane::solid_colour_offset / 80;
    // The offset counts bytes at 80 to a scan line, hence the division for y. Each colour fills
    // one byte, eight pixels, and x + 3 samples its inside.
    for (int colour = 0; colour < 16; ++colour)
        EXPECT_EQ(pixel(colour * 8 + 3, y), colour);
}

TEST_P(PaintCells, OwnershipCellIsBlackAndRecordsItsOwnerUntilRepainted)
{
    enter_graphics(GetParam());
    graphics_test::fill_screen(9);
    // Attribute 0xFF marks an ownership cell: its character byte is not drawn but recorded as the
    // owner, here 5.
    uint16_t owned[2] = {make_cell(5, 0xFF), make_cell(5, 0xFF)};
    corvane::paint_cells(owned, 2, 3 * 160 + 40 * 2);
    // The map has one entry per cell, so the index is 3 * 80 + 40 = 280, not the byte offset used
    // for painting.
    EXPECT_EQ(corvane::owner_map[3 * 80 + 40], 5);
    EXPECT_EQ(corvane::owner_map[3 * 80 + 41], 5);
    EXPECT_EQ(corvane::owner_map[3 * 80 + 42], 0);
    for (int line = 0; line < corvane::char_height; ++line)
        for (int dx = 0; dx < 16; ++dx)
            ASSERT_EQ(pixel(320 + dx, 3 * corvane::char_height + line), 0);

    // The same character with an ordinary attribute is drawn as a glyph and clears the owner of
    // its own cell alone. The attribute, not the character, makes the difference.
    uint16_t plain = make_cell(5, 0x07);
    corvane::paint_cells(&plain, 1, 3 * 160 + 40 * 2);
    EXPECT_EQ(corvane::owner_map[3 * 80 + 40], 0);
    EXPECT_EQ(corvane::owner_map[3 * 80 + 41], 5);
    EXPECT_TRUE(cell_shows(40, 3, 5, 7, 0));
}

// The whole screen painted row by row reads back cell for cell, the way
// hosts and dumps see it.
TEST_P(PaintCells, FullScreenReadsBackAsTheCells)
{
    enter_graphics(GetParam());
    // Every cell must be recognisable from its pixels. The characters run from '!' to '~', which
    // leaves out the blank, and equal colours are split by taking 15 - bg, which can never equal
    // bg. Cell 0, 0 would be black on black and becomes white on black.
    auto cell_at = [](int column, int row) {
        uint8_t c = static_cast<uint8_t>('!' + (row * 80 + column) % 94);
        uint8_t fg = static_cast<uint8_t>((column + row) % 16);
        uint8_t bg = static_cast<uint8_t>((column / 16 + row * 3) % 16);
        if (fg == bg)
            fg = static_cast<uint8_t>(15 - bg);
        return make_cell(c, static_cast<uint8_t>(bg << 4 | fg));
    };
    for (int row = 0; row < corvane::screen_height; ++row) {
        corvane::DrawBuffer cells{};
        for (int column = 0; column < 80; ++column)
            cells[static_cast<size_t>(column)] = cell_at(column, row);
        corvane::paint_cells(cells.data(), 80, static_cast<uint16_t>(row * 160));
    }
    pc::ScreenCells screen = pc::read_screen(machine());
    ASSERT_EQ(screen.columns, 80);
    ASSERT_EQ(screen.rows, corvane::screen_height);
    for (int row = 0; row < screen.rows; ++row)
        for (int column = 0; column < 80; ++column) {
            const pc::ScreenCell& got = screen.at(column, row);
            uint16_t want = cell_at(column, row);
            ASSERT_EQ(got, (pc::ScreenCell{corvane::cell_char(want), corvane::cell_attr(want), false}))
                << "cell " << column << ", " << row;
        }
}

INSTANTIATE_TEST_SUITE_P(EgaAndVga, PaintCells, ::testing::Values(AdapterKind::VGA, AdapterKind::EGA));

TEST_F(GraphicsTest, PaintingHidesThePointerOnceForTheWholeRun)
{
    enter_graphics();
    corvane::DrawBuffer row{};
    row.fill(make_cell('x', 0x07));
    corvane::paint_cells(row.data(), 80, 0);
    // Hiding the pointer for each cell would count 80 here.
    EXPECT_EQ(counter_.hides, 1);
    EXPECT_EQ(counter_.shows, 1);
    // Painting must also leave interrupts enabled when it returns.
    EXPECT_TRUE(pc::interrupts_enabled());
}

TEST_F(GraphicsTest, RunsOffTheScreenPaintOnlyTheirOwnRow)
{
    enter_graphics();
    // A snapshot of the planes catches a write anywhere in them, not just on the visible rows.
    auto before = graphics_test::planes();
    corvane::DrawBuffer row{};
    row.fill(make_cell('#', 0x4E));
    corvane::paint_cells(row.data(), 10, 30 * 160);  // row 30 is below the screen
    corvane::paint_cells(row.data(), 10, 200 * 160);
    EXPECT_EQ(graphics_test::planes(), before);
    // Of the ten cells, columns 75 to 79 take five and the rest are dropped. Wrapping them would
    // put them on row 30, past the end of the screen.
    corvane::paint_cells(row.data(), 10, 29 * 160 + 75 * 2);  // clipped at the right edge
    EXPECT_TRUE(cell_shows(79, 29, '#', 14, 4));
    int y = corvane::solid_colour_offset / 80;
    for (int colour = 0; colour < 16; ++colour)
        EXPECT_EQ(pixel(colour * 8, y), colour);
}

TEST_F(GraphicsTest, TheWriteEngineHookPaintsAtTheDestinationOffsetInTheShadowColour)
{
    enter_graphics();
    const uint16_t cells[] = {make_cell('Q', 0x2F), make_cell('R', 0x1E)};
    pc::FarPtr dest = corvane::screen_buffer;
    dest.off = static_cast<uint16_t>(dest.off + 2 * (7 * 80 + 12));
    // The hook works out the cell from the distance between dest and screen_buffer, here 2 * 572 =
    // 1144 bytes. With the flag false the shadow attribute is passed but has no effect.
    corvane::screen_run_hook(dest, cells, 2, false, 0x08);
    EXPECT_TRUE(cell_shows(12, 7, 'Q', 15, 2));
    EXPECT_TRUE(cell_shows(13, 7, 'R', 14, 1));
    // A darkened run keeps its characters in the shadow attribute.
    dest.off = static_cast<uint16_t>(dest.off + 2 * 80);
    // With the flag true, 0x08 replaces both cells' own attributes, giving colour 8 on black one
    // row further down.
    corvane::screen_run_hook(dest, cells, 2, true, 0x08);
    EXPECT_TRUE(cell_shows(12, 8, 'Q', 8, 0));
    EXPECT_TRUE(cell_shows(13, 8, 'R', 8, 0));
}

// Glyphs lie 16 bytes apart even when the font has 14 rows, so 'A' starts at 65 * 16 = 1040.
TEST_F(GraphicsTest, FontTableHoldsTheRomGlyphs)
{
    enter_graphics(AdapterKind::EGA);
    for (int c = 0; c < 256; ++c) {
        for (int r = 0; r < 14; ++r)
            ASSERT_EQ(corvane::font_table[static_cast<size_t>(c * 16 + r)], rom_glyph_row(static_cast<uint8_t>(c), r));
        // The byte after a 14-row glyph must be zero, not the first row of the next character.
        EXPECT_EQ(corvane::font_table[static_cast<size_t>(c * 16 + 14)], 0);
    }
}

} // namespace
