// The input line's stored form: the five positions in one block and the
// text in the string form, and what a load makes of a damaged one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/input_line.h"
#include "objects/stream.h"
#include "tests/dialogs/dialogs_fixture.h"
#include "tests/support/memory_stream.h"

namespace corvane::testing {
namespace {

// The first test stores a line, checks the bytes behind the view's part, then rewinds the same
// stream and builds a second line from it, so writer and reader are held to one layout. The second
// test builds its streams by hand through damaged() and passes each to the same stream
// constructor, comparing the stream's status and the resulting line with a table row. No line here
// joins a group, so the code that creates one also destroys it.
constexpr size_t VIEW_BYTES = 22;

using InputLineStreamTest = DialogTest;

TEST_F(InputLineStreamTest, StoresFivePositionsInOneBlockThenTheText)
{
    auto* line = new InputLine(Rect(3, 4, 23, 5), 20);
    const uint8_t hello[21] = {5, 'h', 'e', 'l', 'l', 'o'};
    line->set_data(hello);
    line->cursor_pos = 3;
    line->first_pos = 1;
    line->sel_start = 1;
    line->sel_end = 4;
    MemoryStream s;
    line->store(s);
    // After the view's bytes come five 16-bit values (10 bytes), then the length byte and five
    // characters of "hello" (6 bytes).
    ASSERT_EQ(s.bytes.size(), VIEW_BYTES + 10 + 6);
    // Each value has its low byte first, in the order maximum, cursor, first shown position,
    // selection start, selection end.
    EXPECT_EQ(std::vector<uint8_t>(s.bytes.begin() + VIEW_BYTES, s.bytes.end()),
              (std::vector<uint8_t>{20, 0, 3, 0, 1, 0, 1, 0, 4, 0, 5, 'h', 'e', 'l', 'l', 'o'}));
    // Without two recorded writes the index size() - 2 below would wrap round.
    ASSERT_GE(s.write_sizes.size(), 2u);
    EXPECT_EQ(s.write_sizes[s.write_sizes.size() - 2], 10);
    EXPECT_EQ(s.write_sizes.back(), 6);

    s.position = 0;
    auto* loaded = new InputLine(s);
    EXPECT_EQ(s.status, STREAM_OK);
    EXPECT_EQ(loaded->origin, (Point{3, 4}));
    EXPECT_EQ(loaded->max_length, 20);
    EXPECT_EQ(loaded->data_size(), 21);
    EXPECT_EQ(loaded->text_view(), "hello");
    EXPECT_EQ(loaded->cursor_pos, 3);
    EXPECT_EQ(loaded->first_pos, 1);
    EXPECT_EQ(loaded->sel_start, 1);
    EXPECT_EQ(loaded->sel_end, 4);
    line->destroy();
    loaded->destroy();
}

// The stored bytes of a line, with the block and the text replaced, and a
// word after them that the load must leave in place.
std::vector<uint8_t> damaged(std::vector<int16_t> block, const std::string& text)
{
    auto* line = new InputLine(Rect(0, 0, 10, 1), 10);
    MemoryStream s;
    static_cast<View*>(line)->store(s);
    line->destroy();
    for (int16_t v : block)
        s.write_int16(v);
    s.write8(static_cast<uint8_t>(text.size()));
    s.write(text.data(), static_cast<uint16_t>(text.size()));
    // For the 30-character text in a 10-character field, a load that stopped after ten characters
    // would leave 'z' bytes next, and the read would give 0x7A7A instead of this word.
    s.write16(0xBEEF);
    return s.bytes;
}

TEST_F(InputLineStreamTest, DamagedFormsAreCutToTheFieldOrRefused)
{
    struct Case {
        const char* what;
        // Same order as in the stream: maximum, cursor, first, selection start, selection end.
        std::vector<int16_t> block;
        std::string text;
        // For a refused form the text and positions below go uncompared; the maximum must still
        // come out between 0 and 255, as -5 gives 0 and 256 gives 255.
        int16_t status;
        int max_length;
        std::string loaded;
        int cursor, first, sel_start, sel_end;
    };
    const std::string thirty(30, 'z');
    const Case cases[] = {
        {"a sound form", {10, 2, 1, 0, 3}, "abcd", STREAM_OK, 10, "abcd", 2, 1, 0, 3},
        {"a text longer than the field is cut", {10, 0, 0, 0, 0}, thirty, STREAM_OK, 10, std::string(10, 'z'), 0, 0, 0, 0},
        {"positions past the text come back to it", {10, 99, 50, 7, 300}, "abcd", STREAM_OK, 10, "abcd", 4, 4, 4, 4},
        {"negative positions go to the start", {10, -3, -1, -8, -2}, "abcd", STREAM_OK, 10, "abcd", 0, 0, 0, 0},
        {"a selection ending before its start is empty", {10, 1, 0, 3, 1}, "abcd", STREAM_OK, 10, "abcd", 1, 0, 3, 3},
        {"no room at all is refused", {0, 0, 0, 0, 0}, "", STREAM_READ_ERROR, 0, "", 0, 0, 0, 0},
        {"a negative maximum is refused", {-5, 0, 0, 0, 0}, "ab", STREAM_READ_ERROR, 0, "", 0, 0, 0, 0},
        {"more than a length byte counts is refused", {256, 0, 0, 0, 0}, "ab", STREAM_READ_ERROR, 255, "", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryStream s(damaged(c.block, c.text));
        auto* loaded = new InputLine(s);
        EXPECT_EQ(s.status, c.status);
        EXPECT_EQ(loaded->max_length, c.max_length);
        EXPECT_EQ(loaded->data_size(), c.max_length + 1);
        if (c.status == STREAM_OK) {
            EXPECT_EQ(loaded->text_view(), c.loaded);
            EXPECT_EQ(loaded->cursor_pos, c.cursor);
            EXPECT_EQ(loaded->first_pos, c.first);
            EXPECT_EQ(loaded->sel_start, c.sel_start);
            EXPECT_EQ(loaded->sel_end, c.sel_end);
            // Every stored character was read, kept or not.
            EXPECT_EQ(s.read16(), 0xBEEF);
        }
        // Whatever was loaded stays inside its buffer.
        EXPECT_LE(loaded->length(), loaded->max_length);
        // One byte more than the record needs: with a maximum of 10 the record fills indexes 0 to
        // 10, and index 11 must still hold 0xEE.
        std::vector<uint8_t> record(loaded->data_size() + 1u, 0xEE);
        loaded->get_data(record.data());
        EXPECT_EQ(record.back(), 0xEE);
        loaded->destroy();
    }
}

} // namespace
} // namespace corvane::testing
