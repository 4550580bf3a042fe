/*
 * Checks how code page 437 bytes become Unicode, as code points, single characters and strings,
 * and how code points of each UTF-8 length are encoded.
 */
#include <gtest/gtest.h>

#include <set>

#include "hosts/common/cp437.h"

namespace {

using hosts::cp437_code_point;
using hosts::cp437_to_utf8;

TEST(Cp437, SymbolsLettersAndLinesMapToTheirUnicodeForms)
{
    struct Case {
        uint8_t ch;
        const char* utf8;
    };
    const Case cases[] = {
        {0x00, " "},      {0x01, "\u263A"}, {0x0D, "\u266A"}, {0x1F, "\u25BC"}, {0x20, " "},
        {0x41, "A"},      {0x7E, "~"},      {0x7F, "\u2302"}, {0x80, "\u00C7"}, {0xB3, "\u2502"},
        {0xC9, "\u2554"}, {0xDB, "\u2588"}, {0xE1, "\u00DF"}, {0xF0, "\u2261"}, {0xFE, "\u25A0"},
        {0xFF, "\u00A0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cp437_to_utf8(c.ch), c.utf8) << int(c.ch);
}

TEST(Cp437, EveryCodeButZeroHasItsOwnCharacter)
{
    std::set<char32_t> seen;
    // The insertion reports false for a character already in the set, so a duplicate fails at its
    // second code. Code 0 is left out because it shares the blank with 0x20.
    for (int ch = 1; ch < 256; ++ch)
        EXPECT_TRUE(seen.insert(cp437_code_point(static_cast<uint8_t>(ch))).second) << ch;
    EXPECT_EQ(cp437_code_point(0), U' ');
    EXPECT_EQ(hosts::cp437_string_to_utf8("\xDA\xC4\xBF"), "\u250C\u2500\u2510");
}

TEST(AppendUtf8, EncodesEveryLength)
{
    std::string out;
    hosts::append_utf8(out, U'A');
    hosts::append_utf8(out, U'\u00e9');
    hosts::append_utf8(out, U'\u2588');
    hosts::append_utf8(out, U'\U0001FB00');
    // One past the last Unicode code point; it comes out as the replacement character, EF BF BD.
    hosts::append_utf8(out, char32_t(0x110000));
    EXPECT_EQ(out, "A\xc3\xa9\xe2\x96\x88\xf0\x9f\xac\x80\xef\xbf\xbd");
}

} // namespace
