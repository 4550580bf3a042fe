/*
 * Runs TerminalScreen against an emulated PC and checks both the exact bytes it sends and the
 * picture a terminal would make of them. Tests set up the picture through BIOS calls, direct
 * writes to video memory or VGA ports, then draw into a string that is searched directly or fed to
 * a small terminal model. The screen object remembers what it last sent, so within a test each
 * draw depends on the ones before it, and a model created later sees just the differences. Cell
 * positions are zero-based here and one-based in the escape sequences.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hosts/terminal/terminal_screen.h"
#include "platform/config.h"
#include "platform/pc.h"
#include "platform/vga.h"
#include "platform/vga_registers.h"
#include "tests/support/machine_fixture.h"

namespace hosts {
namespace {

// What a terminal makes of the output: cursor moves, clears, SGR colours
// (kept as their codes) and UTF-8 text, enough to read rows back.
struct TerminalModel {
    int columns = 0;
    int rows = 0;
    std::vector<std::u32string> text;
    // Each entry is "fg;bg" as SGR codes, such as "93;44", and stays empty until a character is
    // written there. A clear blanks the text but leaves the pens.
    std::vector<std::vector<std::string>> pens;
    int col = 0, row = 0;
    bool cursor_shown = true;
    std::string fg = "39", bg = "49";

    TerminalModel(int c, int r) : columns(c), rows(r), text(size_t(r), std::u32string(size_t(c), U' ')),
                                  pens(size_t(r), std::vector<std::string>(size_t(c))) {}

    void apply(const std::string& out)
    {
        for (size_t i = 0; i < out.size();) {
            if (out[i] == '\x1b' && i + 1 < out.size() && out[i + 1] == '[') {
                size_t j = i + 2;
                // A CSI sequence ends at its first byte from 0x40 to 0x7E. The scan starts past
                // the '[', which lies in that range itself and would end it at once.
                while (j < out.size() && !(out[j] >= 0x40 && out[j] <= 0x7E))
                    ++j;
                std::string params = out.substr(i + 2, j - i - 2);
                char final = out[j];
                if (final == 'H') {
                    size_t semi = params.find(';');
                    // Both numbers must be present, because stoi throws on an empty string.
                    row = std::stoi(params.substr(0, semi)) - 1;
                    col = std::stoi(params.substr(semi + 1)) - 1;
                } else if (final == 'J') {
                    for (auto& line : text)
                        line.assign(size_t(columns), U' ');
                } else if (final == 'm') {
                    // The <= lets an empty parameter string through once, where it counts as code
                    // 0. Codes outside the four colour ranges leave the pen as it was.
                    for (size_t k = 0; k <= params.size();) {
                        size_t end = params.find(';', k);
                        std::string code = params.substr(k, end == std::string::npos ? std::string::npos : end - k);
                        int n = code.empty() ? 0 : std::stoi(code);
                        if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97))
                            fg = code;
                        else if ((n >= 40 && n <= 47) || (n >= 100 && n <= 107))
                            bg = code;
                        if (end == std::string::npos)
                            break;
                        k = end + 1;
                    }
                } else if (final == 'h' || final == 'l') {
                    if (params == "?25")
                        cursor_shown = final == 'h';
                }
                i = j + 1;
                continue;
            }
            auto c = static_cast<unsigned char>(out[i]);
            size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            // The lead byte keeps 5, 4 or 3 payload bits for lengths 2, 3 and 4, and each
            // continuation byte adds six. E2 95 94 gives 2, then 0x95, then 0x2554, the
            // double-line box corner.
            char32_t cp = length == 1 ? c : c & (0x3F >> (length - 1));
            for (size_t k = 1; k < length; ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(out[i + k]) & 0x3F);
            // Characters outside the model are dropped while the column still advances. Nothing
            // wraps, so output that relied on wrapping at the right edge would lose its text here.
            if (row >= 0 && row < rows && col >= 0 && col < columns) {
                text[size_t(row)][size_t(col)] = cp;
                pens[size_t(row)][size_t(col)] = fg + ";" + bg;
            }
            ++col;
            i += length;
        }
    }

    std::u32string line(int r) const { return text[size_t(r)]; }
};

class TerminalScreenTest : public support::MachineFixture {
protected:
    std::string draw(int columns, int rows)
    {
        std::string out;
        screen.draw(machine(), columns, rows, out);
        return out;
    }

    // Text memory holds 80 cells a row, two bytes each, character first and attribute second:
    // column 40 of row 10 is at offset (10 * 80 + 40) * 2 = 1680.
    void put_text_cell(uint32_t base, int col, int row, char ch, uint8_t attr)
    {
        pc::poke8(base + uint32_t((row * 80 + col) * 2), static_cast<uint8_t>(ch));
        pc::poke8(base + uint32_t((row * 80 + col) * 2 + 1), attr);
    }

    // The mode fits in AL, which leaves AH at 0, the BIOS function that sets the video mode.
    void set_mode(uint8_t mode)
    {
        pc::Regs r;
        r.ax = mode;
        pc::int86(0x10, r);
    }

    void set_cursor(int col, int row)
    {
        pc::Regs r;
        r.ax = 0x0200;
        // DH takes the row and DL the column, so (5, 3) becomes 0x0305.
        r.dx = static_cast<uint16_t>(row << 8 | col);
        pc::int86(0x10, r);
    }

    // Sixteen-colour output keeps the SGR codes in the 30-37, 40-47 and 90-97 ranges that the
    // tests spell out.
    TerminalScreen screen{ColourDepth::ANSI16};
};

TEST_F(TerminalScreenTest, TextCellsKeepCharactersColoursAndTheCursor)
{
    set_mode(0x03);
    put_text_cell(0xB8000, 0, 0, 'A', 0x1E);
    put_text_cell(0xB8000, 1, 0, '\xC9', 0x1E);  // box corner
    put_text_cell(0xB8000, 79, 24, 'Z', 0x9F);   // blink bit: not a bright background
    set_cursor(5, 3);
    std::string out = draw(80, 25);
    // Attribute 0x1E is yellow (14) on blue (1). The PC counts blue as 1 and red as 4 while ANSI
    // has them the other way round, hence 93;44. The second cell has the same colours, so no new
    // SGR comes between the two.
    EXPECT_NE(out.find("\x1b[1;1H\x1b[93;44mA\xe2\x95\x94"), std::string::npos);
    EXPECT_NE(out.find("\x1b[97;44mZ"), std::string::npos);
    // The cursor move has to come last, since drawing any cell after it would leave the terminal's
    // cursor elsewhere.
    std::string tail = "\x1b[4;6H\x1b[?25h";
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);

    // Nothing changed: nothing is sent. One cell changed: only it is sent.
    EXPECT_EQ(draw(80, 25), "");
    put_text_cell(0xB8000, 40, 10, 'q', 0x07);
    out = draw(80, 25);
    EXPECT_NE(out.find("\x1b[11;41H"), std::string::npos);
    EXPECT_NE(out.find('q'), std::string::npos);
    // The limit leaves no room for resending even one row of 80 characters.
    EXPECT_LT(out.size(), 40u);
}

TEST_F(TerminalScreenTest, SmallTerminalShowsWhatFitsAndSaysSo)
{
    set_mode(0x03);
    put_text_cell(0xB8000, 39, 8, 'L', 0x07);   // last visible cell
    put_text_cell(0xB8000, 40, 0, 'X', 0x07);   // beyond the terminal's width
    put_text_cell(0xB8000, 0, 9, 'Y', 0x07);    // under the notice line
    TerminalModel term(40, 10);
    std::string out = draw(40, 10);
    term.apply(out);
    EXPECT_EQ(term.line(8)[39], U'L');
    EXPECT_EQ(out.find('X'), std::string::npos);
    EXPECT_EQ(out.find('Y'), std::string::npos);
    // The notice is given the nine rows left for the picture, not the terminal's ten, because it
    // occupies the last one itself.
    std::string notice = TerminalScreen::size_notice(80, 25, 40, 9);
    EXPECT_NE(notice.find("40x9"), std::string::npos);
    EXPECT_NE(notice.find("80x25"), std::string::npos);
    EXPECT_EQ(term.line(9), std::u32string(notice.begin(), notice.begin() + 40));
    EXPECT_EQ(term.pens[9][1], "30;47");  // black on grey

    // Large enough again: no notice, the whole screen.
    out = draw(100, 30);
    EXPECT_NE(out.find('X'), std::string::npos);
    EXPECT_EQ(out.find("Showing"), std::string::npos);
}

TEST_F(TerminalScreenTest, ASmallTerminalFollowsTheCursorAndThePointer)
{
    set_mode(0x03);
    put_text_cell(0xB8000, 70, 20, 'C', 0x07);
    put_text_cell(0xB8000, 23, 13, 'p', 0x07);
    // Without the notice all ten rows show the picture; the offsets below depend on that.
    screen.show_notice(false);
    set_cursor(70, 20);
    TerminalModel term(40, 10);
    term.apply(draw(40, 10));
    // The cursor comes into view two cells from the edges.
    EXPECT_TRUE(screen.is_cropped());
    // With two cells of margin, column 70 may sit no further right than view column 37, so left is
    // 70 - 37 = 33. Likewise row 20 sits at view row 7, so top is 13.
    EXPECT_EQ(screen.left(), 33);
    EXPECT_EQ(screen.top(), 13);
    EXPECT_EQ(term.line(7)[37], U'C');
    EXPECT_TRUE(term.cursor_shown);
    EXPECT_EQ(term.col, 37);
    EXPECT_EQ(term.row, 7);

    // The pointer against the left edge moves the view a quarter of its width.
    EXPECT_FALSE(screen.follow_pointer(20, 5)) << "not at an edge";
    EXPECT_TRUE(screen.follow_pointer(0, 5));
    // A quarter of 40 columns is 10, so 33 becomes 23. Pointer row 5 touches no edge, so the top
    // stays.
    EXPECT_EQ(screen.left(), 23);
    EXPECT_EQ(screen.top(), 13);
    term.apply(draw(40, 10));
    EXPECT_EQ(term.line(0)[0], U'p');
    EXPECT_FALSE(term.cursor_shown) << "the cursor is out of view now, and stays where it was";
    // If each draw pulled the view back to a resting cursor, scrolling with the pointer would be
    // undone at once.
    EXPECT_EQ(screen.left(), 23) << "a cursor that did not move pulls nothing";
    int x = 0;
    int y = 0;
    screen.cell_centre(0, 0, x, y);
    EXPECT_EQ(x, 23 * 8 + 4);
    EXPECT_EQ(y, 13 * 16 + 8);

    // To the bottom right corner and no further; then back to the top left.
    EXPECT_TRUE(screen.follow_pointer(39, 9));
    // Both axes move: 23 + 10 = 33, and 13 + 10 / 4 = 15, which is already the limit of 25 - 10.
    // The next call stops at 80 - 40 = 40, and the third moves nothing and returns false.
    EXPECT_EQ(screen.left(), 33);
    EXPECT_EQ(screen.top(), 15);
    EXPECT_TRUE(screen.follow_pointer(39, 9));
    EXPECT_EQ(screen.left(), 40);
    EXPECT_FALSE(screen.follow_pointer(39, 9));
    set_cursor(1, 0);
    draw(40, 10);
    // The margin would ask for 1 - 2 = -1, which is held at 0.
    EXPECT_EQ(screen.left(), 0);
    EXPECT_EQ(screen.top(), 0);

    // The notice takes the last line while it is shown.
    screen.show_notice(true);
    TerminalModel noticed(40, 10);
    noticed.apply(draw(40, 10));
    EXPECT_EQ(noticed.line(9).substr(0, 9), U" Showing ");
    // A terminal as large as the screen shows it all, from the top left.
    draw(80, 25);
    EXPECT_FALSE(screen.is_cropped());
    EXPECT_EQ(screen.left(), 0);
}

TEST_F(TerminalScreenTest, GraphicsCellsBecomeBlocksAndMouseCellsMapToPixels)
{
    set_mode(0x12);
    // The upper left quarter of cell (2, 1) in yellow, through set/reset.
    pc::out16(pc::VGA_PORT_GC_INDEX, pc::GC_SET_RESET | 14 << 8);
    // A word written to the index port puts the low byte in the index and the high byte in the
    // data register. With set/reset enabled on all four planes, the colour comes from that
    // register and not from the byte written to memory.
    pc::out16(pc::VGA_PORT_GC_INDEX, pc::GC_ENABLE_SET_RESET | 0x0F << 8);
    // Mask 0xF0 limits the write to the left four of the eight pixels.
    pc::out16(pc::VGA_PORT_GC_INDEX, pc::GC_BIT_MASK | 0xF0 << 8);
    for (int line = 0; line < 8; ++line) {
        uint32_t at = 0xA0000 + uint32_t((16 + line) * 80 + 2);
        (void)pc::peek8(at);
        // The read just before loads the VGA latches, from which the masked-out pixels are written
        // back unchanged.
        pc::poke8(at, 0xFF);
    }
    TerminalModel term(80, 30);
    term.apply(draw(80, 30));
    EXPECT_EQ(term.line(1).substr(0, 5), U"  \u2598  ");
    EXPECT_EQ(term.pens[1][2], "93;40");

    int x = 0;
    int y = 0;
    screen.cell_centre(10, 5, x, y);
    EXPECT_EQ(x, 84);
    EXPECT_EQ(y, 88);
    screen.cell_centre(500, -3, x, y);  // held to the screen
    EXPECT_EQ(x, 79 * 8 + 4);
    EXPECT_EQ(y, 8);
}

TEST_F(TerminalScreenTest, GraphicsCursorIsFoundInThePicture)
{
    set_mode(0x12);
    std::string out = draw(80, 30);
    EXPECT_NE(out.find("\x1b[?25l"), std::string::npos);
    // The graphics driver's cursor: the cell's last two lines XORed with 15.
    pc::out16(pc::VGA_PORT_GC_INDEX, pc::GC_DATA_ROTATE | 0x18 << 8);
    pc::out16(pc::VGA_PORT_GC_INDEX, pc::GC_SET_RESET | 15 << 8);
    pc::out16(pc::VGA_PORT_GC_INDEX, pc::GC_ENABLE_SET_RESET | 0x0F << 8);
    for (int line = 14; line < 16; ++line) {
        uint32_t at = 0xA0000 + uint32_t((2 * 16 + line) * 80 + 3);
        (void)pc::peek8(at);
        pc::poke8(at, 0xFF);
    }
    TerminalModel term(80, 30);
    out = draw(80, 30);
    term.apply(out);
    EXPECT_EQ(term.line(2).substr(0, 6), U"      ");  // the cell under it, not a block
    std::string tail = "\x1b[3;4H\x1b[?25h";
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
}

// Told which picture lines changed, the screen reads back only the rows
// they cross; what it shows elsewhere stays as read before.
TEST_F(TerminalScreenTest, OnlyTheRowsOfChangedLinesAreReadAgain)
{
    set_mode(0x12);
    std::vector<uint8_t> changed;
    auto draw_changes = [&] {
        (void)machine().vga().take_changes(changed);
        std::string out;
        screen.draw(machine(), 80, 30, out, &changed);
        return out;
    };
    // Paints the upper left quarter of a cell, which shows as U+2598 in the given colour.
    auto fill_cell = [&](int col, int row, uint8_t colour) {
        pc::out16(pc::VGA_PORT_GC_INDEX, uint16_t(pc::GC_SET_RESET | colour << 8));
        pc::out16(pc::VGA_PORT_GC_INDEX, pc::GC_ENABLE_SET_RESET | 0x0F << 8);
        pc::out16(pc::VGA_PORT_GC_INDEX, pc::GC_BIT_MASK | 0xF0 << 8);
        for (int line = 0; line < 8; ++line) {
            uint32_t at = 0xA0000 + uint32_t((row * 16 + line) * 80 + col);
            (void)pc::peek8(at);
            pc::poke8(at, 0xFF);
        }
    };
    TerminalModel term(80, 30);
    term.apply(draw_changes());
    fill_cell(2, 1, 14);
    term.apply(draw_changes());
    EXPECT_EQ(term.line(1).substr(0, 5), U"  \u2598  ");
    EXPECT_EQ(term.pens[1][2], "93;40");

    fill_cell(4, 5, 12);
    (void)machine().vga().take_changes(changed);
    std::fill(changed.begin(), changed.end(), 0);
    changed[16] = 1;  // a line of row 1 only
    std::string out;
    screen.draw(machine(), 80, 30, out, &changed);
    term.apply(out);
    EXPECT_EQ(term.line(5).substr(0, 6), U"      ") << "row 5 was not read again";
    out.clear();
    // Without a list of changes every row is read, so the block in row 5 finally appears.
    screen.draw(machine(), 80, 30, out);
    term.apply(out);
    EXPECT_EQ(term.line(5).substr(0, 6), U"    \u2598 ");
    EXPECT_EQ(term.pens[5][4], "91;40");
}

TEST_F(TerminalScreenTest, EgaCellsAreFourteenLinesHigh)
{
    set_mode(0x10);
    // cell_centre is given no machine, so a draw has to come first to tell the screen the cell
    // height: 350 lines in 25 rows make 14.
    draw(80, 25);
    int x = 0;
    int y = 0;
    screen.cell_centre(10, 5, x, y);
    EXPECT_EQ(x, 84);
    EXPECT_EQ(y, 5 * 14 + 7);
}

TEST_F(TerminalScreenTest, MonochromeAttributes)
{
    pc::MachineConfig config = support::test_config();
    config.adapter = pc::AdapterKind::MDA;
    // The adapter is part of the machine's configuration, so the machine restarts before mode 7 is
    // set. Monochrome text lies at 0xB0000, not 0xB8000.
    restart(config);
    set_mode(0x07);
    put_text_cell(0xB0000, 0, 0, 'R', 0x70);  // reverse video
    put_text_cell(0xB0000, 1, 0, 'B', 0x0F);  // bright
    put_text_cell(0xB0000, 2, 0, 'H', 0x00);  // hidden
    std::string out = draw(80, 25);
    // The hidden cell is drawn black on black. Its background is already 40 from the cell before,
    // so just the foreground code is sent.
    EXPECT_NE(out.find("\x1b[30;47mR\x1b[97;40mB\x1b[30mH"), std::string::npos) << out.substr(0, 120);
}

} // namespace
} // namespace hosts
