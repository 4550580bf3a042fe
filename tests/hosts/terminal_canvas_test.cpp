/*
 * Pins the exact bytes a TerminalCanvas emits: most tests size a canvas, set cells and compare the
 * escape sequences that render writes. The canvas remembers what it last sent, so the first render
 * clears and draws the whole grid while later ones carry only differences. That is why several
 * tests render once and drop the result before the part they check. Two tables cover the free
 * functions that choose a colour depth and a palette index.
 */
#include <gtest/gtest.h>

#include <string>

#include "hosts/terminal/terminal_canvas.h"

namespace hosts {
namespace {

constexpr uint32_t BLACK = 0x000000;
constexpr uint32_t BLUE = 0x0000AA;
constexpr uint32_t LIGHT_GRAY = 0xAAAAAA;
constexpr uint32_t YELLOW = 0xFFFF55;
constexpr uint32_t WHITE = 0xFFFFFF;

// Callers that ignore the returned string use this to get the first full frame out of the way, so
// that what follows is compared against known cells.
std::string first_render(TerminalCanvas& canvas)
{
    std::string out;
    canvas.render(out);
    return out;
}

TEST(TerminalCanvas, FirstFrameClearsAndDrawsEveryCell)
{
    TerminalCanvas canvas(ColourDepth::ANSI16);
    canvas.resize(3, 2);
    canvas.set(0, 0, {U'A', YELLOW, BLUE});
    canvas.set(1, 0, {U'\u2550', YELLOW, BLUE});
    canvas.set(2, 0, {U'B', WHITE, BLUE});
    std::string out = first_render(canvas);
    // Row 0 in one run: yellow on blue (93;44), then only the foreground
    // changes for the white B; row 1 is blank, so only its black background
    // is sent.
    EXPECT_EQ(out, "\x1b[0m\x1b[2J"
                   "\x1b[1;1H\x1b[93;44mA\xe2\x95\x90\x1b[97mB"
                   "\x1b[2;1H\x1b[40m   ");
}

TEST(TerminalCanvas, LaterFramesSendOnlyTheChangedCells)
{
    TerminalCanvas canvas(ColourDepth::ANSI16);
    canvas.resize(10, 3);
    first_render(canvas);

    std::string out;
    EXPECT_FALSE(canvas.render(out));
    EXPECT_EQ(out, "");

    // Cells are given as column, row from 0, but the cursor sequence is row;column from 1: cell
    // (4, 1) is addressed as 2;5.
    canvas.set(4, 1, {U'x', LIGHT_GRAY, BLACK});
    canvas.set(5, 1, {U'y', LIGHT_GRAY, BLACK});
    canvas.set(0, 2, {U'z', LIGHT_GRAY, BLACK});
    out.clear();
    EXPECT_TRUE(canvas.render(out));
    // The pen is still grey on black from the first frame: no SGR at all,
    // and the neighbouring cell needs no cursor move.
    EXPECT_EQ(out, "\x1b[2;5Hxy\x1b[3;1Hz");
}

TEST(TerminalCanvas, BlanksIgnoreTheirForeground)
{
    TerminalCanvas canvas(ColourDepth::ANSI16);
    canvas.resize(4, 1);
    canvas.set(0, 0, {U'a', YELLOW, BLUE});
    // Both blanks share the blue background of the letters, so one SGR covers all four cells.
    canvas.set(1, 0, {U' ', WHITE, BLUE});
    canvas.set(2, 0, {U' ', BLUE, BLUE});
    canvas.set(3, 0, {U'b', YELLOW, BLUE});
    EXPECT_EQ(first_render(canvas), "\x1b[0m\x1b[2J\x1b[1;1H\x1b[93;44ma  b");
    // A blank that only changes its unseen foreground is no change at all.
    canvas.set(1, 0, {U' ', BLACK, BLUE});
    std::string out;
    EXPECT_FALSE(canvas.render(out));
    EXPECT_EQ(out, "");
}

TEST(TerminalCanvas, TruecolourSendsExactColours)
{
    TerminalCanvas canvas(ColourDepth::TRUECOLOUR);
    canvas.resize(1, 1);
    // Each colour byte goes out in decimal, red first: 0x123456 becomes 18;52;86.
    canvas.set(0, 0, {U'#', 0x123456, 0xA0B0C0});
    EXPECT_EQ(first_render(canvas), "\x1b[0m\x1b[2J\x1b[1;1H\x1b[38;2;18;52;86;48;2;160;176;192m#");
}

TEST(TerminalCanvas, SixteenColoursMapPcOrderToSgrOrder)
{
    // PC order is blue-green-red in bits 0-2; SGR order is red-green-blue.
    struct Case {
        uint32_t rgb;
        const char* fg;
        const char* bg;
    };
    // PC blue is 1 and SGR blue is 4, hence 34 and 44; bright colours use 90-97 and 100-107. The
    // last entry is not an exact PC colour and is sent as the same blue as 0x0000AA.
    const Case cases[] = {
        {0x0000AA, "34", "44"}, {0xAA0000, "31", "41"},  {0xAA5500, "33", "43"},  {0x00AAAA, "36", "46"},
        {0x555555, "90", "100"}, {0x5555FF, "94", "104"}, {0xFF5555, "91", "101"}, {0xFFFF55, "93", "103"},
        {0xFFFFFF, "97", "107"}, {0x000000, "30", "40"},  {0x0000A0, "34", "44"},
    };
    for (const Case& c : cases) {
        TerminalCanvas canvas(ColourDepth::ANSI16);
        canvas.resize(1, 1);
        // The character must be visible: a blank ignores its foreground, which would leave that
        // half of the table unchecked.
        canvas.set(0, 0, {U'o', c.rgb, c.rgb});
        std::string expected = std::string("\x1b[0m\x1b[2J\x1b[1;1H\x1b[") + c.fg + ";" + c.bg + "mo";
        EXPECT_EQ(first_render(canvas), expected) << std::hex << c.rgb;
    }
}

TEST(TerminalCanvas, ColourDepthFollowsWhatTheTerminalSaysItIs)
{
    struct Case {
        const char* term;
        const char* colorterm;
        ColourDepth expected;
    };
    // A known colorterm word outranks the terminal name, so even plain xterm gets 24-bit colour.
    const Case cases[] = {
        {"xterm-256color", "truecolor", ColourDepth::TRUECOLOUR},
        {"xterm-256color", "24bit", ColourDepth::TRUECOLOUR},
        {"xterm", "truecolor", ColourDepth::TRUECOLOUR},
        {"xterm-direct", "", ColourDepth::TRUECOLOUR},
        {"xterm-256color", "", ColourDepth::PALETTE256},
        {"tmux-256color", "", ColourDepth::PALETTE256},
        {"screen-256color", "", ColourDepth::PALETTE256},
        {"rxvt-unicode-256color", "", ColourDepth::PALETTE256},
        {"xterm", "", ColourDepth::ANSI16},
        {"screen", "", ColourDepth::ANSI16},
        {"linux", "", ColourDepth::ANSI16},
        {"xterm-256color", "yes", ColourDepth::PALETTE256},  // only the two known words mean 24-bit
        {"", "", ColourDepth::ANSI16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(colour_depth_for(c.term, c.colorterm), c.expected) << c.term << " / " << c.colorterm;
}

TEST(TerminalCanvas, The256ColourPaletteKeepsEveryPcColourApart)
{
    // Cube and grey entries only: 0-15 follow the terminal's theme, where
    // light grey and white come out alike.
    struct Case {
        uint32_t rgb;
        int expected;
    };
    // Cube entries are 16 + 36r + 6g + b over the levels 0, 95, 135, 175, 215, 255; greys start at
    // 232 with value 8 and rise by 10. So 0xAA5500 takes levels 3, 1, 0 and gives 16 + 108 + 6 =
    // 130, while 0xAAAAAA (170) is nearer grey 168, entry 248, than cube level 175.
    const Case cases[] = {
        {0x000000, 16},  {0x0000AA, 19},  {0x00AA00, 34},  {0x00AAAA, 37},
        {0xAA0000, 124}, {0xAA00AA, 127}, {0xAA5500, 130}, {0xAAAAAA, 248},
        {0x555555, 240}, {0x5555FF, 63},  {0x55FF55, 83},  {0x55FFFF, 87},
        {0xFF5555, 203}, {0xFF55FF, 207}, {0xFFFF55, 227}, {0xFFFFFF, 231},
        {0x808080, 244}, {0x0A0A0A, 232}, {0xEEEEEE, 255}, {0x123456, 23},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nearest_palette_colour(c.rgb), c.expected) << std::hex << c.rgb;

    TerminalCanvas canvas(ColourDepth::PALETTE256);
    canvas.resize(2, 1);
    canvas.set(0, 0, {U'T', WHITE, LIGHT_GRAY});
    canvas.set(1, 0, {U'i', 0xA8A8A8, LIGHT_GRAY});  // another grey that is sent the same: no SGR
    EXPECT_EQ(first_render(canvas), "\x1b[0m\x1b[2J\x1b[1;1H\x1b[38;5;231;48;5;248mT\x1b[38;5;248mi");
}

TEST(TerminalCanvas, LastColumnForgetsTheCursorAndResizeRedraws)
{
    TerminalCanvas canvas(ColourDepth::ANSI16);
    canvas.resize(2, 2);
    first_render(canvas);
    // This fills the last column, after which terminals may hold the wrap back, so the b on the
    // next row needs its own cursor move.
    canvas.set(1, 0, {U'a', LIGHT_GRAY, BLACK});
    canvas.set(0, 1, {U'b', LIGHT_GRAY, BLACK});
    std::string out;
    canvas.render(out);
    EXPECT_EQ(out, "\x1b[1;2Ha\x1b[2;1Hb");

    canvas.resize(2, 1);
    out.clear();
    canvas.render(out);
    // Searching back from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(out.rfind("\x1b[0m\x1b[2J", 0), 0u);
}

TEST(TerminalCanvas, CursorIsShownOnlyInsideAndOnlyWhenItChanges)
{
    TerminalCanvas canvas(ColourDepth::ANSI16);
    canvas.resize(4, 4);
    first_render(canvas);
    std::string out;
    canvas.place_cursor(out, 2, 3, true);
    EXPECT_EQ(out, "\x1b[4;3H\x1b[?25h");
    out.clear();
    canvas.place_cursor(out, 2, 3, true);
    EXPECT_EQ(out, "");
    // Column 9 lies outside the four columns, so the cursor is hidden although it was asked to be
    // visible, and no move is sent.
    canvas.place_cursor(out, 9, 0, true);
    EXPECT_EQ(out, "\x1b[?25l");
}

} // namespace
} // namespace hosts
