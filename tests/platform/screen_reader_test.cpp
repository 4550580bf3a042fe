// The screen reader: text modes from the buffer, graphics modes by matching
// glyphs. Cells are painted the way the graphics driver paints them: latches
// loaded from a solid colour byte, the foreground from set/reset, the glyph
// as the bit mask.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/pc.h"
#include "platform/rom_fonts.h"
#include "platform/screen_reader.h"
#include "platform/vga.h"

namespace {

// Draws character cells into the machine's planar video memory through the graphics controller and
// checks that the screen reader gives back the character, attribute and cursor position. A
// graphics test calls set_mode first: it sets the height, rows and solid that the drawing helpers
// and expected() depend on, and leaves the controller registers as paint() assumes them. The
// helpers share those registers, so one that changes them puts them back before it returns.
// expected() works out the answer from the ROM font alone, without looking at video memory.
class ScreenReaderTest : public ::testing::Test {
protected:
    ScreenReaderTest() : machine(config()) {}

    static pc::MachineConfig config()
    {
        pc::MachineConfig c;
        c.clock = pc::ClockKind::VIRTUAL;
        c.mouse_present = false;
        return c;
    }
    // Accepts 0x10 (25 rows of 14 lines) and 0x12 (30 rows of 16); any other value would be
    // measured as 0x12. The mode set also blanks the screen, so tests call this again to start
    // from an empty one.
    void set_mode(uint8_t mode)
    {
        pc::Regs r;
        r.ax = mode;
        pc::int86(0x10, r);
        height = mode == 0x10 ? 14 : 16;
        rows = mode == 0x10 ? 25 : 30;
        // Offset of the first byte below the visible picture: 80 * 30 * 16 = 38400 in mode 0x12,
        // 80 * 25 * 14 = 28000 in mode 0x10. The sixteen colour bytes kept there never show in a
        // cell.
        solid = uint32_t(80 * rows * height);
        gc(pc::GC_ENABLE_SET_RESET, 0x0F);
        // Write mode 2 takes the low four bits of a written byte as the colour of all eight
        // pixels, so writing i below stores solid colour i. Set/reset, enabled just above, plays
        // no part until write mode 0 is chosen at the end.
        gc(pc::GC_MODE, 0x0A);
        gc(pc::GC_DATA_ROTATE, 0);
        gc(pc::GC_BIT_MASK, 0xFF);
        gc(pc::GC_COLOUR_DONT_CARE, 0);
        for (uint8_t i = 0; i < 16; ++i) {
            (void)pc::peek8(pc::VGA_WINDOW_BEGIN + solid + i);
            pc::poke8(pc::VGA_WINDOW_BEGIN + solid + i, i);
        }
        // Write mode 0 with set/reset enabled on all four planes: from here on the byte a program
        // writes is ignored, and the set/reset colour and the bit mask decide the pixels.
        gc(pc::GC_MODE, 0x08);
    }
    // A word written to the index port puts its low byte in the index register and its high byte
    // in the data register after it, so one write selects and sets.
    void gc(uint8_t index, uint8_t value) { pc::out16(0x3CE, static_cast<uint16_t>(index | value << 8)); }

    // The high nibble of attr is a full background colour, 0 to 15, not a blink bit with three
    // colour bits.
    void paint(int col, int row, uint8_t ch, uint8_t attr)
    {
        const uint8_t* glyph = pc::rom_font(height).glyph(ch);
        (void)pc::peek8(pc::VGA_WINDOW_BEGIN + solid + (attr >> 4));
        gc(pc::GC_SET_RESET, attr & 0x0F);
        // One byte covers eight pixels of a line, so a cell is one byte wide and its lines lie 80
        // bytes apart. The last cell in mode 0x10, column 79 of row 24, starts at 26959 and ends
        // at 27999, just under solid.
        uint32_t at = pc::VGA_WINDOW_BEGIN + uint32_t(row * height * 80 + col);
        for (int line = 0; line < height; ++line) {
            // Set mask bits take the foreground and clear ones take the latches. Writes leave the
            // latches alone, so the single read of the background byte serves all lines, and a
            // read inside this loop would spoil it.
            gc(pc::GC_BIT_MASK, glyph[line]);
            pc::poke8(at + uint32_t(line) * 80, 0xFF);
        }
        gc(pc::GC_BIT_MASK, 0xFF);
    }
    // The graphics driver's cursor: colour 15 XORed over lines first-last.
    void xor_cursor(int col, int row, int first, int last)
    {
        // Needs the full bit mask that set_mode() and paint() leave behind. The read before each
        // write loads the pixels already there, and each colour c becomes c ^ 15: on 0x4E the
        // yellow 14 turns to 1 and the red 4 to 11. A second call on the same lines restores them.
        gc(pc::GC_MODE, 0x0A);
        gc(pc::GC_DATA_ROTATE, pc::GC_FUNCTION_XOR << 3);
        for (int line = first; line <= last; ++line) {
            uint32_t at = pc::VGA_WINDOW_BEGIN + uint32_t((row * height + line) * 80 + col);
            (void)pc::peek8(at);
            pc::poke8(at, 0x0F);
        }
        gc(pc::GC_DATA_ROTATE, 0);
        gc(pc::GC_MODE, 0x08);
    }

    // What a painted cell must read as, from the documented rules.
    pc::ScreenCell expected(uint8_t ch, uint8_t attr) const
    {
        const pc::RomFont& font = pc::rom_font(height);
        auto lit = [&](int c) {
            int n = 0;
            for (int line = 0; line < height; ++line)
                n += __builtin_popcount(font.glyph(static_cast<uint8_t>(c))[line]);
            return n;
        };
        int fg = attr & 0x0F, bg = attr >> 4, n = lit(ch);
        // A cell of one colour cannot tell which character was painted, so it reads as a space
        // with that colour in both nibbles: a full block in 0x1E gives 0xEE.
        if (n == 0 || fg == bg || n == 8 * height) {
            int colour = n == 0 ? bg : fg;
            return {0x20, static_cast<uint8_t>(colour << 4 | colour), false};
        }
        // A glyph and its exact complement with the colours swapped make the same pixels, so one
        // of the two must be chosen. Fewer lit pixels wins; on a tie, 64 of 128 for instance, the
        // reading whose foreground is the lower colour wins. Both paintings thus lead to the same
        // answer.
        for (int other = 0; other < 256; ++other) {
            bool inverse = true;
            for (int line = 0; line < height && inverse; ++line)
                inverse = font.glyph(static_cast<uint8_t>(other))[line] == static_cast<uint8_t>(~font.glyph(ch)[line]);
            if (!inverse)
                continue;
            int other_lit = lit(other);
            bool take_other = other_lit < n || (other_lit == n && fg > bg);
            if (take_other)
                return {static_cast<uint8_t>(other), static_cast<uint8_t>(fg << 4 | bg), false};
        }
        return {ch, attr, false};
    }

    pc::Machine machine;
    int height = 16, rows = 30;
    uint32_t solid = 0;
};

TEST_F(ScreenReaderTest, TextModesReadTheBuffer)
{
    // The low byte is the character and the high byte the attribute, so 0x1E41 is 0x41 in 0x1E.
    pc::poke16(pc::TEXT_BUFFER_COLOUR + (3 * 80 + 7) * 2, 0x1E41);
    pc::ScreenCells screen = pc::read_screen(machine);
    EXPECT_EQ(screen.columns, 80);
    EXPECT_EQ(screen.rows, 25);
    EXPECT_EQ(screen.at(7, 3), (pc::ScreenCell{0x41, 0x1E, false}));
    EXPECT_EQ(screen.at(0, 0), (pc::ScreenCell{0x20, 0x07, false}));
    EXPECT_EQ(screen.at(80, 0), pc::ScreenCell{}) << "outside the screen";
    EXPECT_EQ(screen.at(-1, 3), pc::ScreenCell{});

    pc::Regs r;
    // Loads the 8 x 8 ROM font, which turns the 400 lines into 50 rows. The cell written next is
    // the last of the larger screen, so it is found only if the row count follows the font.
    r.ax = 0x1112;
    pc::int86(0x10, r);
    pc::poke16(pc::TEXT_BUFFER_COLOUR + (49 * 80 + 79) * 2, 0x4F5A);
    screen = pc::read_screen(machine);
    EXPECT_EQ(screen.rows, 50);
    EXPECT_EQ(screen.at(79, 49), (pc::ScreenCell{0x5A, 0x4F, false}));
}

// Every character in every attribute, painted and read back, in both modes.
TEST_F(ScreenReaderTest, RecoversEveryCharacterAndAttribute)
{
    for (uint8_t mode : {uint8_t{0x12}, uint8_t{0x10}}) {
        set_mode(mode);
        const int cells = 80 * rows;
        int mismatches = 0;
        std::vector<std::pair<uint8_t, uint8_t>> painted(static_cast<size_t>(cells));
        // The low byte of i is the character and the high byte the attribute, so 65536 steps cover
        // every pair.
        for (int i = 0; i < 65536; ++i) {
            int at = i % cells;
            auto ch = static_cast<uint8_t>(i & 0xFF), attr = static_cast<uint8_t>(i >> 8);
            paint(at % 80, at / 80, ch, attr);
            painted[static_cast<size_t>(at)] = {ch, attr};
            // Reads once per filled screen, and once more for the remainder: in mode 0x12, 27
            // screens of 2400 cells leave 736. Only cells up to at belong to the current batch, so
            // the check below stops there.
            if (at != cells - 1 && i != 65535)
                continue;
            pc::ScreenCells screen = pc::read_screen(machine);
            ASSERT_EQ(screen.columns, 80);
            ASSERT_EQ(screen.rows, rows);
            for (int j = 0; j <= at; ++j) {
                auto [c, a] = painted[static_cast<size_t>(j)];
                pc::ScreenCell want = expected(c, a);
                const pc::ScreenCell& got = screen.at(j % 80, j / 80);
                // Counting goes on after the tenth mismatch, but only the first ten are reported
                // one by one.
                if (got != want && ++mismatches <= 10)
                    ADD_FAILURE() << "mode " << std::hex << int(mode) << ": painted " << int(c) << "/" << int(a)
                                  << " read " << int(got.ch) << "/" << int(got.attr) << (got.graphics ? " graphics" : "")
                                  << ", expected " << int(want.ch) << "/" << int(want.attr);
            }
        }
        EXPECT_EQ(mismatches, 0) << "mode " << int(mode);
    }
}

// The answers are written out by hand here, so a mistake in expected() cannot hide one in the
// reader. Choosing the complementary glyph swaps the nibbles: 0x1F comes back as 0xF1.
TEST_F(ScreenReaderTest, UniformBlocksAndInversePairsFollowTheRules)
{
    set_mode(0x12);
    paint(0, 0, 0xDB, 0x1E);  // a full block: all yellow
    paint(1, 0, 'x', 0x33);   // foreground as background: all cyan
    paint(2, 0, 0xDC, 0x07);  // the lower half (9 lines) in grey reads as the upper half (7) in black
    paint(3, 0, 0x08, 0x1F);  // inverse bullet reads as the bullet: it has fewer lit pixels
    pc::ScreenCells screen = pc::read_screen(machine);
    EXPECT_EQ(screen.at(0, 0), (pc::ScreenCell{0x20, 0xEE, false}));
    EXPECT_EQ(screen.at(1, 0), (pc::ScreenCell{0x20, 0x33, false}));
    EXPECT_EQ(screen.at(2, 0), (pc::ScreenCell{0xDF, 0x70, false}));
    EXPECT_EQ(screen.at(3, 0), (pc::ScreenCell{0x07, 0xF1, false}));
}

TEST_F(ScreenReaderTest, SeesThroughTheXorCursor)
{
    for (uint8_t mode : {uint8_t{0x12}, uint8_t{0x10}}) {
        // Comes before the table because two of its entries are computed from height.
        set_mode(mode);
        struct {
            uint8_t ch, attr;
            int first, last;
        } cases[] = {
            {'A', 0x1E, 6, 7},
            {'g', 0x70, 0, 5},
            {'W', 0x0F, height - 2, height - 1},  // white on black: the XOR swaps the two colours
            {'k', 0x4E, height - 3, height - 1},
        };
        for (const auto& c : cases) {
            // Clears the cursor of the previous case, which would otherwise count as a second one
            // if the cases ever used different cells.
            set_mode(mode);
            paint(10, 5, c.ch, c.attr);
            xor_cursor(10, 5, c.first, c.last);
            pc::ScreenCells screen = pc::read_screen(machine);
            EXPECT_EQ(screen.at(10, 5), (pc::ScreenCell{c.ch, c.attr, false}))
                << "mode " << int(mode) << " char " << c.ch;
            EXPECT_EQ(screen.cursor_col, 10);
            EXPECT_EQ(screen.cursor_row, 5);
        }
        // A screen has one cursor: lines in a colour and its inverse in
        // several cells (strokes of yellow on blue) are a drawing.
        set_mode(mode);
        for (int col = 10; col < 13; ++col) {
            paint(col, 5, ' ', 0x10);
            // Blue 1 becomes yellow 14 on two lines. One such cell would pass for a cursor; three
            // must give no cursor and leave all of them graphics.
            xor_cursor(col, 5, 1, 2);
        }
        pc::ScreenCells screen = pc::read_screen(machine);
        EXPECT_EQ(screen.cursor_col, -1) << "mode " << int(mode);
        for (int col = 10; col < 13; ++col)
            EXPECT_TRUE(screen.at(col, 5).graphics) << "mode " << int(mode) << " column " << col;
    }
}

TEST_F(ScreenReaderTest, BlocksThatAreNoGlyphReadAsGraphics)
{
    set_mode(0x12);
    paint(4, 2, ' ', 0x10);  // blue
    pc::Regs r;
    // Two lines down for each pixel across: 8 yellow and 8 light red pixels on 112 blue ones.
    // Three colours in one cell rule out a glyph in two.
    for (int i = 0; i < 16; ++i) {  // a diagonal in two colours over the blue
        r.ax = static_cast<uint16_t>(0x0C00 | (i < 8 ? 14 : 12));
        r.cx = static_cast<uint16_t>(4 * 8 + i / 2);
        r.dx = static_cast<uint16_t>(2 * 16 + i);
        pc::int86(0x10, r);
    }
    pc::ScreenCell cell = pc::read_screen(machine).at(4, 2);
    EXPECT_TRUE(cell.graphics);
    EXPECT_EQ(cell.attr, 0x1C) << "blue the most, then light red: its tie with yellow goes to the lower index";
    EXPECT_EQ(cell.ch, pc::SCREEN_SHADE_LIGHT);
    EXPECT_FALSE(pc::read_screen(machine).at(5, 2).graphics);
}

// A reader kept between reads takes in only the rows that changed and
// still agrees with a whole read: a repainted cell, a cursor that appears,
// a second cell that makes both graphics and leaves again, a mode change.
TEST_F(ScreenReaderTest, AKeptReaderReadsOnlyChangedRowsAndAgreesWithAWholeRead)
{
    set_mode(0x12);
    pc::Vga& vga = machine.vga();
    for (int cell = 0; cell < 80 * rows; ++cell)
        paint(cell % 80, cell / 80, static_cast<uint8_t>(cell * 7), static_cast<uint8_t>(cell * 13 + 1));
    pc::ScreenReader reader;
    std::vector<uint8_t> changed;
    // One step: takes the changes, gives them to the kept reader, compares the result with a fresh
    // whole read and returns the changed rows in ascending order. Call it once after each round of
    // painting, since the expected rows are those touched since the previous call.
    auto read_changes = [&](const char* step) {
        (void)vga.take_changes(changed);
        const pc::ScreenCells& kept = reader.read(machine, &changed);
        pc::ScreenCells whole = pc::read_screen(machine);
        EXPECT_EQ(kept.cursor_col, whole.cursor_col) << step;
        EXPECT_EQ(kept.cursor_row, whole.cursor_row) << step;
        EXPECT_EQ(kept.rows, whole.rows) << step;
        EXPECT_TRUE(kept.cells == whole.cells) << step;
        std::vector<int> rows_changed;
        for (size_t row = 0; row < reader.rows_changed().size(); ++row)
            if (reader.rows_changed()[row])
                rows_changed.push_back(static_cast<int>(row));
        return rows_changed;
    };
    EXPECT_EQ(read_changes("first read").size(), size_t(rows));

    paint(3, 5, 'Q', 0x2F);
    EXPECT_EQ(read_changes("one cell"), (std::vector<int>{5}));
    EXPECT_EQ(reader.cells().at(3, 5), (pc::ScreenCell{'Q', 0x2F, false}));

    paint(40, 10, 'k', 0x4E);
    xor_cursor(40, 10, height - 2, height - 1);
    EXPECT_EQ(read_changes("the cursor"), (std::vector<int>{10}));
    EXPECT_EQ(reader.cells().cursor_col, 40);
    EXPECT_EQ(reader.cells().at(40, 10), (pc::ScreenCell{'k', 0x4E, false}));

    // Row 20 gets a second cell that could be a cursor, so neither counts as one. Row 10 must be
    // judged again although its pixels stayed the same.
    paint(7, 20, ' ', 0x10);
    xor_cursor(7, 20, 1, 2);
    EXPECT_EQ(read_changes("a second seen through"), (std::vector<int>{10, 20}))
        << "the cursor's row changes without a line of it changing";
    EXPECT_EQ(reader.cells().cursor_col, -1);
    EXPECT_TRUE(reader.cells().at(40, 10).graphics);

    // Only row 20 is painted, yet the cell in row 10 is the sole candidate again and goes back
    // from graphics to its character.
    paint(7, 20, ' ', 0x10);
    EXPECT_EQ(read_changes("the second gone"), (std::vector<int>{10, 20}));
    EXPECT_EQ(reader.cells().cursor_row, 10);
    EXPECT_EQ(reader.cells().at(40, 10), (pc::ScreenCell{'k', 0x4E, false}));

    EXPECT_TRUE(read_changes("nothing changed").size() <= 1) << "at most the cursor's row";

    // Every row must be reported after a mode change, and the count drops from 30 to 25, so
    // nothing kept from the old layout may remain.
    set_mode(0x10);
    paint(79, 24, 'z', 0x71);
    EXPECT_EQ(read_changes("another mode").size(), 25u);
    EXPECT_EQ(reader.cells().at(79, 24), (pc::ScreenCell{'z', 0x71, false}));
}

} // namespace
