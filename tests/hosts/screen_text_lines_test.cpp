// What the terminal host prints when the program ends on a text screen:
// the rows down to the last written one, as plain UTF-8 lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/common/screen_text.h"
#include "platform/memory.h"
#include "platform/regs.h"
#include "platform/pc.h"
#include "tests/support/machine_fixture.h"

namespace hosts {
namespace {

// A screen of `columns` x `rows` cells filled with `fill`, then `lines`
// written from the top left.
ScreenText screen_of(int columns, int rows, uint8_t fill, const std::vector<std::string>& lines)
{
    ScreenText s;
    s.columns = columns;
    s.rows = rows;
    s.chars.assign(size_t(columns * rows), fill);
    s.attrs.assign(size_t(columns * rows), 0x07);
    for (size_t row = 0; row < lines.size(); ++row)
        for (size_t col = 0; col < lines[row].size(); ++col)
            s.chars[row * size_t(columns) + col] = static_cast<uint8_t>(lines[row][col]);
    return s;
}

TEST(ScreenTextLines, RowsDownToTheLastWrittenOneWithoutTrailingBlanks)
{
    struct Case {
        const char* what;
        ScreenText screen;
        std::string expected;
    };
    const Case cases[] = {
        {"a cleared screen", screen_of(80, 25, ' ', {}), ""},
        {"a screen never written", screen_of(80, 25, 0x00, {}), ""},
        {"the driver's message", screen_of(80, 25, ' ', {"That mode not supported in COGRAPH yet "}),
         "That mode not supported in COGRAPH yet\n"},
        {"blank rows between and above are kept", screen_of(10, 5, 0x00, {"", "a", "", "b  c"}),
         "\na\n\nb  c\n"},
        {"unwritten cells inside a row", screen_of(10, 2, 0x00, {std::string("x\0y", 3)}), "x y\n"},
        {"code page 437", screen_of(10, 2, ' ', {"\xB0\x01\xC9"}), "\u2591\u263A\u2554\n"},
        {"a full last row", screen_of(3, 2, ' ', {"", "abc"}), "\nabc\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(screen_text_lines(c.screen), c.expected) << c.what;
}

class ScreenTextLinesMachineTest : public support::MachineFixture {};

TEST_F(ScreenTextLinesMachineTest, WhatTheProgramWroteThroughTheBiosReadsBack)
{
    // A text mode set through the BIOS, which clears the screen, then a
    // line written by teletype, as a program that stops at once does.
    pc::Regs r;
    r.ax = 0x0003;
    pc::int86(0x10, r);
    for (char ch : std::string("Stopped.\r\n")) {
        pc::Regs t;
        t.ax = static_cast<uint16_t>(0x0E00 | static_cast<uint8_t>(ch));
        t.bx = 0x0007;
        pc::int86(0x10, t);
    }
    EXPECT_EQ(screen_text_lines(capture_screen(machine())), "Stopped.\n");
}

} // namespace
} // namespace hosts
