/*
 * Checks a printf-like formatter whose parameters are four-byte slots holding a number, a
 * character or a reference to a string. Tests pass the slots as an array, as a vector or as a raw
 * byte record, and compare the whole result. Strings are length-prefixed blocks on the program's
 * heap, so the fixture sets up a machine and a heap before a test makes its first slot.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "core/format_text.h"
#include "core/heap.h"
#include "platform/pc.h"

namespace {

using corvane::format_char;
using corvane::format_int;
using corvane::format_text;
using corvane::format_uint;
using corvane::FormatSlot;

// The machine member is built before the constructor body runs, so init_heap already has a machine
// to work on.
class FormatText : public ::testing::Test {
protected:
    FormatText() { corvane::init_heap(); }

    // A length-prefixed string on the heap, as owned strings are kept.
    FormatSlot image_string(const std::string& text)
    {
        // The length must fit the single prefix byte, so a text may have at most 255 characters.
        auto* p = static_cast<uint8_t*>(corvane::heap_get(text.size() + 1));
        p[0] = static_cast<uint8_t>(text.size());
        std::memcpy(p + 1, text.data(), text.size());
        return corvane::format_string(p);
    }

    pc::Machine machine{[] {
        pc::MachineConfig config;
        config.clock = pc::ClockKind::VIRTUAL;
        return config;
    }()};
};

// A number followed by # selects the slot for the next conversion, and reading goes on from there:
// "%2#%d %d" prints slots 2 and 3. An unknown letter prints an empty text but still uses up its
// slot and its width. A conversion cut off by the end of the format prints nothing.
TEST_F(FormatText, ConversionsFlagsWidthsAndCuts)
{
    FormatSlot abcdef = image_string("abcdef");
    FormatSlot empty = image_string("");
    // A width cuts as well as pads. The right end is kept, so %2d of 345 gives 45, unless a minus
    // keeps the left end and gives 34. Zeros go in front of the whole text, sign included, which
    // turns -42 under %05d into 00-42. Numbers wrap at 32 bits: 4000000000 read as signed is
    // 4000000000 - 4294967296 = -294967296.
    struct Case {
        const char* format;
        std::vector<FormatSlot> slots;
        std::string expected;
    } cases[] = {
        {"plain text", {}, "plain text"},
        {"100%%", {}, "100%"},
        {"%x", {255}, "FF"},
        {"%04x", {255}, "00FF"},
        {"%X", {0xBEEF}, "BEEF"},
        {"%d", {format_int(-1)}, "-1"},
        {"%x", {format_int(-1)}, "FFFFFFFF"},
        {"%d|%x", {0, 0}, "0|0"},
        {"%d", {format_int(INT32_MIN)}, "-2147483648"},
        {"%D", {format_uint(4000000000u)}, "-294967296"},
        {"%05d", {format_int(-42)}, "00-42"},
        {"%2d", {345}, "45"},
        {"%-2d|", {345}, "34|"},
        {"%-5d|", {42}, "42   |"},
        {"%-05d|", {42}, "42   |"},
        {"%5d|", {42}, "   42|"},
        {"%c%C", {format_char('o'), format_char('K')}, "oK"},
        {"[%3c][%-3c]", {format_char('A'), format_char('B')}, "[  A][B  ]"},
        {"%s", {abcdef}, "abcdef"},
        {"%-3s", {abcdef}, "abc"},
        {"%3s", {abcdef}, "def"},
        {"%8s|", {abcdef}, "  abcdef|"},
        {"[%3s]", {0}, "[   ]"},
        {"[%s]", {empty}, "[]"},
        {"%1#%d %0#%d", {10, 20}, "20 10"},
        {"%2#%d %d", {1, 2, 3, 4}, "3 4"},
        {"[%q]", {7}, "[]"},
        {"[%5q]%d", {7, 8}, "[     ]8"},
        // A "%" that starts no conversion stays as written and takes no slot.
        {"100% sure", {}, "100% sure"},
        {"% %d", {42}, "% 42"},
        {"[%5!]%d", {7}, "[%5!]7"},
        {"%-%d|%0.5", {42}, "%-42|%0.5"},
        {"50%\xE9", {}, "50%\xE9"},
        {"abc%", {}, "abc"},
        {"ab%-1", {1}, "ab"},
        {"x%05", {1}, "x"},
        {"%", {}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(format_text(c.format, c.slots), c.expected) << "format \"" << c.format << '"';
}

TEST_F(FormatText, AsciiTableShowsOneParameterThreeWays)
{
    // One slot is enough, because %0# goes back to slot 0 before the decimal and the hex
    // conversion.
    FormatSlot slots[] = {format_char('A')};
    EXPECT_EQ(format_text("Char: %c Decimal: %0#%3d Hex: %0#%02x", slots), "Char: A Decimal:  65 Hex: 41");
}

TEST_F(FormatText, ReadsARecordOfLittleEndianSlots)
{
    // A record as a dialog keeps it: a character, a string and a number.
    uint8_t record[12] = {};
    FormatSlot slots[] = {format_char('C'), image_string("DISK"), format_int(-7)};
    // Shifting stores the lowest byte first whatever the host's byte order: -7 is FFFFFFF9 and
    // becomes F9 FF FF FF.
    for (int i = 0; i < 3; ++i)
        for (int b = 0; b < 4; ++b)
            record[i * 4 + b] = static_cast<uint8_t>(slots[i] >> (8 * b));
    EXPECT_EQ(format_text("%c: %s %d", record), "C: DISK -7");
    // The expected string is given its length of 4, since the zero character printed by %c would
    // otherwise end it early.
    EXPECT_EQ(format_text("[%d%s%c]", nullptr), std::string("[0\0]", 4)) << "no record reads zeros";
}

TEST_F(FormatText, ResultHoldsAtMost255Characters)
{
    FormatSlot long_text = image_string(std::string(200, 'a'));
    FormatSlot slots[] = {long_text, long_text, 12345};
    // The first string and the space take 201 characters, which leaves 255 - 201 = 54 for the
    // second.
    EXPECT_EQ(format_text("%s %s|%d", slots), std::string(200, 'a') + " " + std::string(54, 'a'))
        << "the second string is cut at the limit and nothing follows";
    // The padded number fills the result by itself, so the exclamation mark is dropped.
    EXPECT_EQ(format_text("%255d!", std::vector<FormatSlot>{1}).size(), 255u);
    EXPECT_EQ(format_text(std::string(300, 'z'), nullptr), std::string(255, 'z'));
}

} // namespace
