/*
 * Checks the routines that write characters and attributes into screen cells, some called with a
 * raw cell pointer and some with a DrawBuffer and a start index. Tests begin from the same marked
 * buffer, call a routine and compare single cells, so a half that should have been left alone
 * shows up as a changed value. The pointer calls get counts and texts that fit, while the
 * DrawBuffer calls are also given starts and lengths that reach outside the buffer.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/fills.h"

namespace {

using corvane::cell_attr;
using corvane::cell_char;
using corvane::DrawBuffer;
using corvane::make_cell;

// A buffer whose cells all hold 'x' in attribute 0x07, so a test can see
// which half of each cell a routine touched.
DrawBuffer marked_buffer()
{
    DrawBuffer b;
    b.fill(make_cell('x', 0x07));
    return b;
}

// Attributes are dropped here, so a comparison of the result says nothing about colour. The caller
// keeps the range inside the buffer, because this loop does no clipping.
std::string chars(const DrawBuffer& b, int from, int count)
{
    std::string s;
    for (int i = from; i < from + count; ++i)
        s += static_cast<char>(cell_char(b[static_cast<size_t>(i)]));
    return s;
}

TEST(Fills, FillCellsFollowsTheCharacterAndAttributeZeroRules)
{
    struct Case {
        uint8_t ch;
        uint8_t attr;
        uint16_t expected;
    } cases[] = {
        {'#', 0x1F, make_cell('#', 0x1F)},
        {0, 0x1F, make_cell('x', 0x1F)},   // recolour, characters stay
        {0, 0x00, make_cell('x', 0x00)},   // character 0 sets even attribute 0
        {'#', 0x00, make_cell('#', 0x07)}, // attribute 0: characters only
    };
    for (const Case& c : cases) {
        DrawBuffer b = marked_buffer();
        // Starting at cell 1 leaves a marked neighbour on either side: cells 1 to 3 are written,
        // cells 0 and 4 must stay.
        corvane::fill_cells(b.data() + 1, c.ch, c.attr, 3);
        EXPECT_EQ(b[0], make_cell('x', 0x07));
        EXPECT_EQ(b[1], c.expected) << int(c.ch) << "/" << int(c.attr);
        EXPECT_EQ(b[3], c.expected);
        EXPECT_EQ(b[4], make_cell('x', 0x07)) << "no cell past the count";
    }
    DrawBuffer b = marked_buffer();
    corvane::fill_cells(b.data(), '#', 0x1F, 0);
    EXPECT_EQ(b, marked_buffer()) << "a count of 0 writes nothing";
}

TEST(Fills, BytesAndTextKeepAttributesOnlyForAttributeZero)
{
    DrawBuffer b = marked_buffer();
    corvane::move_bytes_to_cells(b.data(), "abc", 0x4E, 3);
    corvane::move_text_to_cells(b.data() + 3, "def", 0);
    EXPECT_EQ(b[0], make_cell('a', 0x4E));
    EXPECT_EQ(b[2], make_cell('c', 0x4E));
    EXPECT_EQ(b[3], make_cell('d', 0x07));
    EXPECT_EQ(b[5], make_cell('f', 0x07));
    EXPECT_EQ(b[6], make_cell('x', 0x07));
    corvane::move_bytes_to_cells(b.data(), "zzz", 0x4E, 0);
    EXPECT_EQ(chars(b, 0, 3), "abc");
}

TEST(Fills, MarkedTextSwitchesAttributeAtEveryTilde)
{
    DrawBuffer b = marked_buffer();
    // The text starts in the low byte of the attribute pair and a tilde changes to the other byte.
    // From 0x7470, F gets 0x74 after the first tilde and "ile" gets 0x70 after the second.
    corvane::move_marked_text_to_cells(b.data(), "~F~ile", 0x7470);
    EXPECT_EQ(b[0], make_cell('F', 0x74));
    EXPECT_EQ(b[1], make_cell('i', 0x70));
    EXPECT_EQ(b[3], make_cell('e', 0x70));
    EXPECT_EQ(b[4], make_cell('x', 0x07));

    b = marked_buffer();
    // The a is written in 0x00, the double tilde goes to 0x01 and straight back, so b is in 0x00
    // too, and the last tilde puts c in 0x01.
    corvane::move_marked_text_to_cells(b.data(), "a~~b~c", 0x0100);
    EXPECT_EQ(chars(b, 0, 4), "abcx") << "two tildes switch twice and take no cell";
    EXPECT_EQ(cell_attr(b[0]), 0x00) << "attribute 0 is written like any other";
    EXPECT_EQ(cell_attr(b[1]), 0x00);
    EXPECT_EQ(cell_attr(b[2]), 0x01);

    struct Case {
        const char* text;
        uint16_t length;
    } lengths[] = {{"~F~ile", 4}, {"", 0}, {"~~", 0}, {"Plain", 5}, {"E~x~it~", 4}};
    // The length counts cells, not bytes: "E~x~it~" has seven bytes, three of them tildes, which
    // leaves 4.
    for (const Case& c : lengths)
        EXPECT_EQ(corvane::marked_text_length(c.text), c.length) << c.text;
}

TEST(Fills, DrawBufferFormsWriteOnlyInsideTheBuffer)
{
    DrawBuffer b = marked_buffer();
    corvane::fill_cells(b, 130, '#', 0x1F, 10);
    EXPECT_EQ(b[129], make_cell('x', 0x07));
    EXPECT_EQ(b[131], make_cell('#', 0x1F));

    b = marked_buffer();
    // The a and b would fall in cells -2 and -1, so c lands in cell 0 and d in cell 1.
    corvane::move_text_to_cells(b, -2, "abcd", 0x70);
    EXPECT_EQ(chars(b, 0, 3), "cdx") << "cells before the buffer are cut, not shifted";

    b = marked_buffer();
    corvane::move_marked_text_to_cells(b, 129, "~O~pen file", 0x7470);
    EXPECT_EQ(chars(b, 129, 3), "Ope");
    EXPECT_EQ(b[129], make_cell('O', 0x74));

    b = marked_buffer();
    // The O falls in cell -1 and is cut. Tildes take no cell, so p lands in cell 0, back in the
    // low attribute 0x70.
    corvane::move_marked_text_to_cells(b, -1, "~O~pen", 0x7470);
    EXPECT_EQ(b[0], make_cell('p', 0x70));

    b = marked_buffer();
    // None of these three ranges has a cell inside the buffer: a start past the end, a negative
    // count, and three bytes that stop at cell -8.
    corvane::fill_cells(b, 200, '#', 0x1F, 5);
    corvane::fill_cells(b, 0, '#', 0x1F, -5);
    corvane::move_bytes_to_cells(b, -10, "abc", 0x1F, 3);
    EXPECT_EQ(b, marked_buffer());
}

} // namespace
