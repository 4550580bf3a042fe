// The stored forms of help topics (10000) and the help index (10001): the
// bytes they write, what they read back, and stored forms that lie about
// their counts, sizes or keyword places, which are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/heap.h"
#include "help/help_index.h"
#include "help/help_topic.h"
#include "help/help_types.h"
#include "objects/type_registry.h"
#include "tests/objects/heap_fixture.h"
#include "tests/support/memory_stream.h"

namespace corvane::testing {
namespace {

using Bytes = std::vector<uint8_t>;

// Gives each test a type registry that holds the help types and nothing an earlier test
// registered. Stored objects begin with a type id, so loading through the stream depends on this
// registration, and the destructor empties the registry again for the tests that follow.
class HelpStreamTest : public HeapTest {
protected:
    HelpStreamTest()
    {
        // Must come before the registration, which would otherwise add to whatever is still
        // registered.
        reset_type_registry();
        register_help_types();
    }
    ~HelpStreamTest() override { reset_type_registry(); }
};

// A topic of a wrapped and a kept paragraph with one keyword, in its envelope.
const Bytes STORED_TOPIC = {
    0x10, 0x27,               // type id 10000
    2, 0,                     // two paragraphs
    4, 0, 1, 'A', ' ', 'b', '\r',  // wrapped, "A b\r"
    2, 0, 0, 'c', '\r',       // kept, "c\r"
    1, 0,                     // one keyword:
    9, 0, 3, 0, 1,            //   topic 9, offset 3 ("b"), length 1
};

TEST_F(HelpStreamTest, ATopicIsStoredFieldByField)
{
    auto* topic = new HelpTopic;
    ASSERT_TRUE(topic->add_paragraph("A b\r", true));
    ASSERT_TRUE(topic->add_paragraph("c\r", false));
    ASSERT_TRUE(topic->add_cross_ref(9, 3, 1));
    MemoryStream s;
    s.put(topic);
    topic->destroy();
    EXPECT_EQ(s.bytes, STORED_TOPIC);
}

TEST_F(HelpStreamTest, ATopicLoadsWhatWasStored)
{
    // Taken before the load, so the comparison at the end covers the topic, its paragraphs and its
    // keywords together.
    const size_t before = heap_free_bytes();
    MemoryStream s(STORED_TOPIC);
    auto* topic = s.get_as<HelpTopic>();
    ASSERT_NE(topic, nullptr);
    EXPECT_EQ(s.status, STREAM_OK);
    // Without a width the topic would wrap at one column and "A b" would take two lines instead of
    // one.
    topic->set_width(10);
    EXPECT_EQ(topic->num_lines(), 2);
    EXPECT_EQ(topic->get_line(1), "A b");
    EXPECT_EQ(topic->get_line(2), "c");
    ASSERT_EQ(topic->get_num_cross_refs(), 1);
    const HelpKeywordPlace ref = topic->get_cross_ref(1);
    EXPECT_EQ(ref.column, 2);
    EXPECT_EQ(ref.line, 1);
    EXPECT_EQ(ref.topic, 9);
    topic->destroy();
    EXPECT_EQ(heap_free_bytes(), before);
}

TEST_F(HelpStreamTest, AnIndexIsStoredAndLoaded)
{
    HelpIndex index;
    ASSERT_TRUE(index.add(3, 0x12345));
    // Fills a place below the highest one, so the size stays at the 4 that topic 3 needed for
    // places 0 to 3.
    ASSERT_TRUE(index.add(1, 12));
    EXPECT_EQ(index.index_size, 4);
    MemoryStream s;
    s.put(&index);
    EXPECT_EQ(s.bytes, (Bytes{0x11, 0x27, 4, 0,     // type id 10001, four entries
                              0, 0, 0, 0,           // 0: no topic
                              12, 0, 0, 0,          // 1
                              0, 0, 0, 0,           // 2: no topic
                              0x45, 0x23, 0x01, 0}));  // 3
    // Writing leaves the stream at its end, so it must go back before the index can be read.
    s.seek(0);
    auto* loaded = s.get_as<HelpIndex>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->position(1), 12);
    EXPECT_EQ(loaded->position(3), 0x12345);
    // A gap inside the index reads as 0, while a number outside it on either side reads as -1.
    EXPECT_EQ(loaded->position(2), 0);
    EXPECT_EQ(loaded->position(4), -1);
    EXPECT_EQ(loaded->position(-1), -1);
    loaded->destroy();
}

TEST_F(HelpStreamTest, AnIndexReachesNoFurtherThanOneHeapBlock)
{
    HelpIndex index;
    EXPECT_FALSE(index.add(MAX_HELP_INDEX_SIZE, 12));
    EXPECT_FALSE(index.add(-1, 12));
    // The size is the highest topic number plus one, so this is the last number that fits.
    EXPECT_TRUE(index.add(MAX_HELP_INDEX_SIZE - 1, 12));
    EXPECT_EQ(index.index_size, MAX_HELP_INDEX_SIZE);
}

TEST_F(HelpStreamTest, DamagedTopicsAreRefusedWithoutBuildingAnything)
{
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Each case starts with a valid type id, so it is the topic's own reading that has to refuse
    // it. In the case running past the text, offset 2 with length 2 covers characters 2 and 3 of
    // the two in "xy".
    const Case cases[] = {
        {"more paragraphs than bytes", {0x10, 0x27, 0xFF, 0xFF, 1, 0, 1, 'x'}},
        {"a paragraph past the end", {0x10, 0x27, 1, 0, 0xF0, 0xFF, 1, 'x', 0, 0}},
        {"a paragraph cut short", {0x10, 0x27, 1, 0, 3, 0, 1, 'x'}},
        {"no keyword count", {0x10, 0x27, 1, 0, 1, 0, 1, 'x'}},
        {"a negative keyword count", {0x10, 0x27, 1, 0, 1, 0, 1, 'x', 0xFF, 0xFF}},
        {"more keywords than bytes", {0x10, 0x27, 1, 0, 1, 0, 1, 'x', 0x10, 0, 1, 0, 1, 0, 1}},
        {"a keyword at offset 0", {0x10, 0x27, 1, 0, 2, 0, 1, 'x', 'y', 1, 0, 1, 0, 0, 0, 1}},
        {"a keyword past the text", {0x10, 0x27, 1, 0, 2, 0, 1, 'x', 'y', 1, 0, 1, 0, 3, 0, 1}},
        {"a keyword running past the text", {0x10, 0x27, 1, 0, 2, 0, 1, 'x', 'y', 1, 0, 1, 0, 2, 0, 2}},
        {"a keyword in a topic without text", {0x10, 0x27, 0, 0, 1, 0, 1, 0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        const size_t before = heap_free_bytes();
        MemoryStream s(c.bytes);
        EXPECT_EQ(s.get(), nullptr) << c.what;
        EXPECT_EQ(s.status, STREAM_READ_ERROR) << c.what;
        // Compared while the stream still exists, so whatever was read before the damage was found
        // must already have been released by the failed load.
        EXPECT_EQ(heap_free_bytes(), before) << c.what;
    }
}

TEST_F(HelpStreamTest, DamagedIndexesAreRefused)
{
    // Entries take four bytes each: the first case announces three, which need 12 bytes, and
    // brings 4.
    const Bytes cases[] = {
        {0x11, 0x27, 3, 0, 12, 0, 0, 0},              // three entries, one there
        {0x11, 0x27, 0xFF, 0x7F, 12, 0, 0, 0},        // more than one block holds
        {0x11, 0x27},                                 // no count
    };
    for (const Bytes& bytes : cases) {
        MemoryStream s(bytes);
        EXPECT_EQ(s.get(), nullptr);
        EXPECT_EQ(s.status, STREAM_READ_ERROR);
    }
}

// The accepted side of the limit tested above: offset 1 with length 2 ends on character 2, the
// last of "xy".
TEST_F(HelpStreamTest, AKeywordEndingOnTheLastCharacterIsInside)
{
    MemoryStream s({0x10, 0x27, 1, 0, 2, 0, 1, 'x', 'y', 1, 0, 1, 0, 1, 0, 2});
    auto* topic = s.get_as<HelpTopic>();
    ASSERT_NE(topic, nullptr);
    EXPECT_EQ(topic->get_cross_ref(1).length, 2);
    topic->destroy();
}

} // namespace
} // namespace corvane::testing
