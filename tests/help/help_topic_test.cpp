// The text layout of a help topic: lines wrapped to the width, lines kept
// as stored, the line cache, and where keywords land after wrapping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/heap.h"
#include "help/help_topic.h"
#include "tests/objects/heap_fixture.h"

namespace corvane::testing {
namespace {

using Lines = std::vector<std::string>;

class HelpTopicTest : public HeapTest {
protected:
    // Every line of the topic at `width`, asked for in order.
    static Lines lines_of(HelpTopic& topic, int width)
    {
        topic.set_width(width);
        Lines lines;
        const int n = topic.num_lines();
        for (int i = 1; i <= n; ++i)
            lines.push_back(topic.get_line(i));
        return lines;
    }
};

TEST_F(HelpTopicTest, WrappedAndKeptParagraphsBreakByTheirRules)
{
    struct Case {
        const char* text;
        bool wrap;
        int width;
        Lines lines;
    };
    const Case cases[] = {
        // Three words at width 5: each line ends with its blank.
        {"abc def ghi", true, 5, {"abc ", "def ", "ghi"}},
        // A word longer than the width is cut hard.
        {"abcdefghij kl", true, 4, {"abcd", "efgh", "ij ", "kl"}},
        // A blank right at the limit ends the line: width + 1 characters.
        {"aaa bbb", true, 3, {"aaa ", "bbb"}},
        // A rest of exactly the width fits, with or without a line end.
        {"abcde", true, 5, {"abcde"}},
        {"abcde\r", true, 5, {"abcde"}},
        {"abcd\r efg", true, 5, {"abcd", " efg"}},
        // Carriage returns break wrapped paragraphs too, and empty lines stay.
        {"one\r\rtwo three\r", true, 6, {"one", "", "two ", "three"}},
        // A kept paragraph keeps lines longer than the width.
        {"a long kept line\rshort\r", false, 5, {"a long kept line", "short"}},
    };
    for (const Case& c : cases) {
        HelpTopic topic;
        ASSERT_TRUE(topic.add_paragraph(c.text, c.wrap));
        EXPECT_EQ(lines_of(topic, c.width), c.lines) << c.text << " at width " << c.width;
    }
}

TEST_F(HelpTopicTest, ParagraphsFollowEachOtherLineByLine)
{
    HelpTopic topic;
    ASSERT_TRUE(topic.add_paragraph("Title\r", false));
    ASSERT_TRUE(topic.add_paragraph("\r", false));
    ASSERT_TRUE(topic.add_paragraph("some words that wrap\r", true));
    ASSERT_TRUE(topic.add_paragraph("|  kept  |\r", false));
    EXPECT_EQ(lines_of(topic, 10), (Lines{"Title", "", "some words ", "that wrap", "|  kept  |"}));
    EXPECT_EQ(topic.get_line(6), "");
    EXPECT_EQ(topic.get_line(0), "");
    EXPECT_EQ(topic.text_size(), 6 + 1 + 21 + 11);
}

TEST_F(HelpTopicTest, AKeptLineTooLongToHandOutGoesOnInTheNextLine)
{
    std::string text(300, 'x');
    text += "\rend\r";
    HelpTopic topic;
    ASSERT_TRUE(topic.add_paragraph(text, false));
    EXPECT_EQ(lines_of(topic, 40), (Lines{std::string(MAX_HELP_LINE, 'x'), std::string(300 - MAX_HELP_LINE, 'x'), "end"}));
}

TEST_F(HelpTopicTest, TheLineCacheGoesOnForwardsAndStartsAgainBackwards)
{
    HelpTopic topic;
    ASSERT_TRUE(topic.add_paragraph("1\r2\r3\r", false));
    ASSERT_TRUE(topic.add_paragraph("4 5 6 7", true));
    topic.set_width(2);
    EXPECT_EQ(topic.get_line(5), "5 ");
    EXPECT_EQ(topic.last_line, 5);
    EXPECT_EQ(topic.last_offset, 4);   // inside the second paragraph, after "4 5 "
    // One more line from the cache, then back to the start for line 3.
    EXPECT_EQ(topic.get_line(6), "6 ");
    EXPECT_EQ(topic.last_offset, 6);
    EXPECT_EQ(topic.get_line(3), "3");
    EXPECT_EQ(topic.last_line, 3);
    EXPECT_EQ(topic.last_offset, 6);   // after "1\r2\r3\r" in the first paragraph
    // A new width empties the cache; the same width keeps it.
    topic.set_width(2);
    EXPECT_EQ(topic.last_line, 3);
    topic.set_width(3);
    EXPECT_EQ(topic.last_line, HELP_NO_CACHED_LINE);
    EXPECT_EQ(topic.get_line(7), "");
}

TEST_F(HelpTopicTest, WidthsBelowOneCountAsOne)
{
    HelpTopic topic;
    ASSERT_TRUE(topic.add_paragraph("ab c", true));
    // A topic nobody gave a width yet.
    EXPECT_EQ(topic.num_lines(), 3);
    topic.set_width(0);
    EXPECT_EQ(topic.width, 1);
    EXPECT_EQ(lines_of(topic, 0), (Lines{"a", "b ", "c"}));
    EXPECT_EQ(lines_of(topic, -7), (Lines{"a", "b ", "c"}));
}

TEST_F(HelpTopicTest, KeywordsArePlacedInTheWrappedText)
{
    // "See the calendar and the puzzle.\r" then "Keys:\r" kept.
    HelpTopic topic;
    ASSERT_TRUE(topic.add_paragraph("See the calendar and the puzzle.\r", true));
    ASSERT_TRUE(topic.add_paragraph("Keys:\r", false));
    ASSERT_TRUE(topic.add_cross_ref(5, 1, 3));    // "See", the first character
    ASSERT_TRUE(topic.add_cross_ref(5, 9, 8));    // "calendar"
    ASSERT_TRUE(topic.add_cross_ref(3, 26, 6));   // "puzzle"
    ASSERT_TRUE(topic.add_cross_ref(7, 34, 4));   // "Keys", in the second paragraph
    EXPECT_EQ(topic.get_num_cross_refs(), 4);

    struct Place {
        int column, line, length, topic;
        bool operator==(const Place&) const = default;
    };
    auto place = [&](int i) {
        HelpKeywordPlace p = topic.get_cross_ref(i);
        return Place{p.column, p.line, p.length, p.topic};
    };
    topic.set_width(40);
    EXPECT_EQ(place(1), (Place{0, 1, 3, 5}));
    EXPECT_EQ(place(2), (Place{8, 1, 8, 5}));
    EXPECT_EQ(place(3), (Place{25, 1, 6, 3}));
    EXPECT_EQ(place(4), (Place{0, 2, 4, 7}));
    // At width 12: "See the ", "calendar and ", "the puzzle.", "Keys:".
    topic.set_width(12);
    EXPECT_EQ(place(2), (Place{0, 2, 8, 5}));
    EXPECT_EQ(place(3), (Place{4, 3, 6, 3}));
    EXPECT_EQ(place(4), (Place{0, 4, 4, 7}));
    // Numbers outside the list give nothing.
    EXPECT_EQ(place(0), (Place{0, 0, 0, 0}));
    EXPECT_EQ(place(5), (Place{0, 0, 0, 0}));
}

TEST_F(HelpTopicTest, TheNoHelpTopicIsAnEmptyLineAndOneSentence)
{
    HelpTopic* topic = new_no_help_topic();
    ASSERT_NE(topic, nullptr);
    EXPECT_EQ(topic->text_size(), 36);
    EXPECT_EQ(lines_of(*topic, 46), (Lines{"", " No help available in this context."}));
    // Kept, so a narrow window does not break it.
    EXPECT_EQ(lines_of(*topic, 10), (Lines{"", " No help available in this context."}));
    EXPECT_EQ(topic->get_num_cross_refs(), 0);
    topic->destroy();
}

TEST_F(HelpTopicTest, ATopicFreesItsParagraphsAndKeywords)
{
    const size_t before = heap_free_bytes();
    auto* topic = new HelpTopic;
    ASSERT_TRUE(topic->add_paragraph("some text\r", true));
    ASSERT_TRUE(topic->add_paragraph(std::string(1000, 'k'), false));
    ASSERT_TRUE(topic->add_cross_ref(1, 1, 4));
    ASSERT_TRUE(topic->add_cross_ref(2, 6, 4));
    topic->destroy();
    EXPECT_EQ(heap_free_bytes(), before);
}

TEST_F(HelpTopicTest, TextBeyondTheReachOfKeywordOffsetsIsRefused)
{
    HelpTopic topic;
    ASSERT_TRUE(topic.add_paragraph(std::string(40000, 'a'), false));
    EXPECT_FALSE(topic.add_paragraph(std::string(30000, 'b'), false));
    EXPECT_TRUE(topic.add_paragraph(std::string(MAX_HELP_TOPIC_TEXT - 40000, 'c'), false));
    EXPECT_EQ(topic.text_size(), MAX_HELP_TOPIC_TEXT);
}

} // namespace
} // namespace corvane::testing
