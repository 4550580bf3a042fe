// Help files on a DOS drive: written through the writing side and read
// back, files without the signature treated as empty and never written to,
// and damaged headers, indexes and topics.
#include <gtest/gtest.h>

#include <string>

#include "help/help_file.h"
#include "help/help_index.h"
#include "help/help_topic.h"
#include "help/help_types.h"
#include "objects/file_stream.h"
#include "objects/type_registry.h"
#include "tests/objects/file_fixture.h"

namespace corvane::testing {
namespace {

// The no-help topic begins with an empty line, so this is its second one.
constexpr const char* NO_HELP_LINE = " No help available in this context.";

// Builds help files on the test's DOS drive and reads them back. Stream and topic objects are
// found through the type registry, so it is filled before each test and emptied after it.
class HelpFileTest : public FileTest {
protected:
    HelpFileTest()
    {
        reset_type_registry();
        register_help_types();
    }
    ~HelpFileTest() override { reset_type_registry(); }

    // The topic belongs to the caller, who must destroy() it.
    static HelpTopic* topic_of(std::string_view text, bool wrap = false)
    {
        auto* topic = new HelpTopic;
        EXPECT_TRUE(topic->add_paragraph(text, wrap));
        return topic;
    }

    // A help file with topic "one" for context 1, "two" for 2 and 4.
    void write_sample(const std::string& name)
    {
        // Each context's position is recorded before its topic is put, because the position taken
        // is the one where the next topic will start.
        auto* file = new HelpFile(new FileStream("C:\\" + name, STREAM_CREATE));
        HelpTopic* one = topic_of("one\r");
        HelpTopic* two = topic_of("two\r");
        ASSERT_TRUE(file->record_position(1));
        file->put_topic(one);
        ASSERT_TRUE(file->record_position(2));
        // Two contexts recorded before one put_topic() share that topic.
        ASSERT_TRUE(file->record_position(4));
        file->put_topic(two);
        // put_topic() leaves the topics with the caller, so they are destroyed here.
        one->destroy();
        two->destroy();
        // Destroying the file completes it; the tests read its bytes only after this.
        file->destroy();
    }

    HelpFile* open_read(const std::string& name)
    {
        return new HelpFile(new FileStream("C:\\" + name, STREAM_OPEN_READ));
    }

    // The first line the file's topic for `context` shows, or the second
    // for the two-line no-help topic.
    static std::string shown(HelpFile& file, int context)
    {
        HelpTopic* topic = file.get_topic(context);
        if (!topic)
            return "<none>";
        // Lines exist only for a given width, so it is set before the first get_line().
        topic->set_width(46);
        std::string line = topic->get_line(1);
        if (line.empty())
            line = topic->get_line(2);
        topic->destroy();
        return line;
    }
};

TEST_F(HelpFileTest, TheWritingSideLaysOutHeaderTopicsAndIndex)
{
    write_sample("HELP.HLP");
    const std::string bytes = read_file("HELP.HLP");
    // The length is given because the text holds zero bytes, at the first of which the string
    // would otherwise end. Type 10000, one paragraph of four bytes without wrapping, its text and
    // no keywords make 13 bytes.
    const std::string topic_one = std::string("\x10\x27\x01\x00\x04\x00\x00one\r\x00\x00", 13);
    const std::string topic_two = std::string("\x10\x27\x01\x00\x04\x00\x00two\r\x00\x00", 13);
    // Type 10001 and five entries for contexts 0 to 4: 0, 12, 25, 0 and 25. The first topic
    // follows the 12-byte header, the second starts at 12 + 13.
    const std::string index = std::string("\x11\x27\x05\x00", 4) +
                              std::string("\x00\x00\x00\x00\x0C\x00\x00\x00\x19\x00\x00\x00", 12) +
                              std::string("\x00\x00\x00\x00\x19\x00\x00\x00", 8);
    const std::string header = std::string("ZQWK", 4) + std::string("\x36\x00\x00\x00", 4) +   // 62 bytes - 8
                               std::string("\x26\x00\x00\x00", 4);                          // the index at 38
    EXPECT_EQ(bytes, header + topic_one + topic_two + index);
}

TEST_F(HelpFileTest, TopicsAreReadByTheirContext)
{
    write_sample("HELP.HLP");
    HelpFile* file = open_read("HELP.HLP");
    EXPECT_EQ(file->stream->status, STREAM_OK);
    // Reading must not mark the file as changed, or closing it would try to write to a read-only
    // stream.
    EXPECT_FALSE(file->modified);
    EXPECT_EQ(shown(*file, 1), "one");
    EXPECT_EQ(shown(*file, 2), "two");
    EXPECT_EQ(shown(*file, 4), "two");
    // Numbers without a topic, and outside the index.
    EXPECT_EQ(shown(*file, 0), NO_HELP_LINE);
    // Context 3 is inside the index with a zero entry; 5 and 60000 lie past its five entries.
    EXPECT_EQ(shown(*file, 3), NO_HELP_LINE);
    EXPECT_EQ(shown(*file, 5), NO_HELP_LINE);
    EXPECT_EQ(shown(*file, 60000), NO_HELP_LINE);
    file->destroy();
}

TEST_F(HelpFileTest, AFileWithoutTheSignatureIsEmptyAndStaysAsItWas)
{
    const std::string foreign = "This is no help file at all, only text.\r\n";
    // Mode 0x3D02 lets DOS write, so there the file stays unchanged only because the help file
    // code leaves it alone.
    for (uint16_t mode : {STREAM_OPEN_READ, uint16_t(0x3D02)}) {   // read only, and read and write
        write_file("DEMOHELP.HLP", foreign);
        auto* file = new HelpFile(new FileStream("C:\\DEMOHELP.HLP", mode));
        EXPECT_EQ(file->stream->status, STREAM_OK);
        EXPECT_EQ(shown(*file, 1), NO_HELP_LINE);
        // The comparison follows destroy(), since an index or header would be written at that
        // point.
        file->destroy();
        EXPECT_EQ(read_file("DEMOHELP.HLP"), foreign) << "mode " << mode;
    }
    // Files of four bytes or less have no signature to read.
    write_file("SHORT.HLP", "ZQWK");
    HelpFile* file = open_read("SHORT.HLP");
    EXPECT_EQ(file->stream->status, STREAM_OK);
    EXPECT_EQ(shown(*file, 1), NO_HELP_LINE);
    file->destroy();
    EXPECT_EQ(read_file("SHORT.HLP"), "ZQWK");
}

TEST_F(HelpFileTest, AMissingFileFailsTheStream)
{
    HelpFile* file = open_read("NONE.HLP");
    // The object is still built and can be destroyed; the failure shows in the stream's status
    // alone.
    EXPECT_EQ(file->stream->status, STREAM_INIT_ERROR);
    file->destroy();
    EXPECT_FALSE(file_exists("NONE.HLP"));
}

TEST_F(HelpFileTest, ADamagedHeaderOrIndexFailsTheStream)
{
    write_sample("GOOD.HLP");
    const std::string good = read_file("GOOD.HLP");
    // Returns a copy of the good file with another index position in bytes 8 to 11, low byte
    // first.
    auto with_index_pos = [&](uint32_t pos) {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[8 + static_cast<size_t>(i)] = static_cast<char>(pos >> (8 * i));
        return bytes;
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Position 12 holds type number 10000 where 10001 is expected. The file cut to 12 bytes still
    // names an index at 38, past its end.
    const Case cases[] = {
        {"an index past the end", with_index_pos(100000)},
        {"an index inside the header", with_index_pos(4)},
        {"an index on the last byte", with_index_pos(static_cast<uint32_t>(good.size() - 1))},
        {"a topic where the index should be", with_index_pos(12)},
        {"an index cut short", good.substr(0, good.size() - 3)},
        {"no index at all", good.substr(0, 12)},
    };
    for (const Case& c : cases) {
        write_file("BAD.HLP", c.bytes);
        HelpFile* file = open_read("BAD.HLP");
        EXPECT_NE(file->stream->status, STREAM_OK) << c.what;
        // Even a failed file has an index object, so looking at it needs no null check.
        ASSERT_NE(file->index, nullptr) << c.what;
        file->destroy();
        EXPECT_EQ(read_file("BAD.HLP"), c.bytes) << c.what;
    }
}

TEST_F(HelpFileTest, ADamagedTopicShowsTheNoHelpTopicAndSpoilsNoOther)
{
    write_sample("HELP.HLP");
    std::string bytes = read_file("HELP.HLP");
    // Twelve bytes of header and four of type and count lead to the low byte of the paragraph's
    // length.
    bytes[12 + 4] = '\x7F';   // topic one's paragraph claims 127 bytes
    write_file("HELP.HLP", bytes);
    HelpFile* file = open_read("HELP.HLP");
    ASSERT_EQ(file->stream->status, STREAM_OK);
    EXPECT_EQ(shown(*file, 1), NO_HELP_LINE);
    // Read through the same file after the failed topic, which shows that the error does not stick
    // to the stream.
    EXPECT_EQ(shown(*file, 2), "two");
    file->destroy();
}

TEST_F(HelpFileTest, IndexEntriesOutsideTheTopicsAreNoTopics)
{
    write_sample("HELP.HLP");
    std::string bytes = read_file("HELP.HLP");
    // Entry 1 at the index itself, entry 2 in the header, entry 4 far away.
    const size_t entries = 38 + 4;
    // 0x26 is 38, the index itself; 4 is inside the header; 0xFFFF is far beyond the file's 62
    // bytes.
    const std::string entry1("\x26\x00\x00\x00", 4), entry2("\x04\x00\x00\x00", 4), entry4("\xFF\xFF\x00\x00", 4);
    // Entry n stands at 42 + 4 * n, so entry 4 is at 58, the last four bytes.
    bytes.replace(entries + 4, 4, entry1);
    bytes.replace(entries + 8, 4, entry2);
    bytes.replace(entries + 16, 4, entry4);
    write_file("HELP.HLP", bytes);
    HelpFile* file = open_read("HELP.HLP");
    // The index is well formed, so opening succeeds; a bad position matters only when its context
    // is asked for.
    ASSERT_EQ(file->stream->status, STREAM_OK);
    for (int context : {1, 2, 4})
        EXPECT_EQ(shown(*file, context), NO_HELP_LINE) << context;
    file->destroy();
}

} // namespace
} // namespace corvane::testing
