// The history store: channels sharing one block, newest first, duplicates
// moved to the front and the oldest strings dropped when the block is full.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/heap.h"
#include "core/history.h"
#include "platform/machine.h"
#include "tests/support/machine_fixture.h"

namespace corvane {
namespace {

// The channel numbers only have to differ and be nonzero, since an entry for channel 0 is refused.
constexpr uint8_t FILES = 100;
constexpr uint8_t DIRECTORIES = 101;

// The heap must exist before start_history, which takes its block from there, and the size is set
// before the start. The destructor body runs while the machine member is still alive, so the block
// goes back to a valid heap. It also restores history_size, a global that one test lowers.
class HistoryTest : public ::testing::Test {
protected:
    HistoryTest()
    {
        init_heap();
        history_size = 1024;
        start_history();
    }
    ~HistoryTest() override
    {
        stop_history();
        history_size = 1024;
    }

    static std::vector<std::string> entries(uint8_t channel)
    {
        // Index 0 is the newest entry, so the list comes out newest first.
        std::vector<std::string> list;
        for (uint16_t i = 0; i < history_entry_count(channel); ++i)
            list.push_back(history_entry(channel, i));
        return list;
    }

    using Strings = std::vector<std::string>;

    pc::Machine machine{support::test_config()};
};

TEST_F(HistoryTest, ARepeatedStringMovesToTheFront)
{
    add_history_entry(FILES, "A");
    add_history_entry(FILES, "B");
    add_history_entry(FILES, "A");
    EXPECT_EQ(history_entry_count(FILES), 2);
    EXPECT_EQ(entries(FILES), (Strings{"A", "B"}));
    // A record takes its text plus 3 bytes, and the block starts with one byte of its own: 1 + 4 +
    // 4 = 9. A second copy of A would make it 13.
    EXPECT_EQ(history_used, 1 + 2 * 4) << "no record was stored twice";
}

TEST_F(HistoryTest, ChannelsInterleaveWithoutDisturbingEachOther)
{
    add_history_entry(FILES, "one.txt");
    add_history_entry(DIRECTORIES, "C:\\");
    add_history_entry(FILES, "two.txt");
    add_history_entry(DIRECTORIES, "C:\\WORK");
    add_history_entry(FILES, "three.txt");
    add_history_entry(DIRECTORIES, "two.txt");  // the same text in another channel

    // Only the order in FILES may change here, although records of the other channel lie between
    // the old place of this string and the front.
    add_history_entry(FILES, "one.txt");

    EXPECT_EQ(entries(FILES), (Strings{"one.txt", "three.txt", "two.txt"}));
    EXPECT_EQ(entries(DIRECTORIES), (Strings{"two.txt", "C:\\WORK", "C:\\"}));
    EXPECT_EQ(history_block[0], 0) << "the leading empty string stays";
}

TEST_F(HistoryTest, AFullBlockDropsTheOldestStringsOfAnyChannel)
{
    // Records of 100 characters take 103 bytes: nine fit below 1024 bytes.
    std::vector<std::string> added;
    // Even rounds go to FILES and odd ones to DIRECTORIES, so the strings that are dropped belong
    // to both channels in turn.
    for (int i = 0; i < 12; ++i) {
        std::string text(100, static_cast<char>('a' + i));
        add_history_entry(i % 2 ? DIRECTORIES : FILES, text);
        added.push_back(text);
        EXPECT_EQ(history_entry(i % 2 ? DIRECTORIES : FILES, 0), text) << "the newest is always there";
        EXPECT_LT(history_used, history_size);
    }
    // Nine records use 1 + 9 * 103 = 928 bytes, and a tenth would make 1031. Of rounds 0 to 11 the
    // last nine survive, 3 to 11, whichever channel they went to.
    EXPECT_EQ(history_entry_count(FILES) + history_entry_count(DIRECTORIES), 9);
    EXPECT_EQ(entries(FILES), (Strings{added[10], added[8], added[6], added[4]}));
    EXPECT_EQ(entries(DIRECTORIES), (Strings{added[11], added[9], added[7], added[5], added[3]}));
}

TEST_F(HistoryTest, ABlockExactlyFullStillTakesTheNextString)
{
    history_size = 32;
    start_history();
    add_history_entry(FILES, std::string(12, 'x'));  // 1 + 15 bytes
    add_history_entry(FILES, std::string(12, 'y'));  // 31: the most that stays below 32
    EXPECT_EQ(history_used, 31);
    // This record needs 4 bytes and 31 + 4 is too much, so the oldest, the x string, is dropped:
    // 31 - 15 + 4 = 20 bytes are used.
    add_history_entry(FILES, std::string(1, 'z'));
    EXPECT_EQ(entries(FILES), (Strings{"z", std::string(12, 'y')}));

    // A record of 31 bytes could only fit in a block without the leading byte.
    add_history_entry(DIRECTORIES, std::string(28, 'n'));
    // With the leading byte the record would need 32 bytes, and use has to stay below 32. That is
    // decided before anything is dropped, so a text that can't fit costs no other entry.
    EXPECT_EQ(history_entry_count(DIRECTORIES), 0);
    EXPECT_EQ(entries(FILES), (Strings{"z", std::string(12, 'y')})) << "nothing was dropped for it";
    // One character less makes 1 + 30 = 31 bytes, which fits, but only after both strings in FILES
    // are dropped.
    add_history_entry(DIRECTORIES, std::string(27, 'f'));
    EXPECT_EQ(entries(DIRECTORIES), Strings{std::string(27, 'f')});
    EXPECT_EQ(history_entry_count(FILES), 0);
}

TEST_F(HistoryTest, MissingEntriesAndRejectedTextsAreEmpty)
{
    add_history_entry(FILES, "");
    add_history_entry(0, "channel zero");
    // The length is passed explicitly, because the zero inside would otherwise end the text after
    // "with".
    add_history_entry(FILES, std::string("with\0zero", 9));
    // Only the leading byte is in use, so none of the three rejected calls left a record.
    EXPECT_EQ(history_used, 1);
    add_history_entry(FILES, "kept");
    EXPECT_EQ(history_entry(FILES, 1), "");
    EXPECT_EQ(history_entry(DIRECTORIES, 0), "");
    EXPECT_EQ(history_entry_count(DIRECTORIES), 0);

    std::string long_text(300, 'L');
    add_history_entry(DIRECTORIES, long_text);
    EXPECT_EQ(history_entry(DIRECTORIES, 0), std::string(255, 'L')) << "cut to a string's length";
}

TEST_F(HistoryTest, ClearingAndStoppingEmptyTheStore)
{
    add_history_entry(FILES, "a");
    clear_history();
    EXPECT_EQ(history_entry_count(FILES), 0);
    add_history_entry(FILES, "b");
    // Measured while the block is still held, so that the rise after stop_history can only come
    // from its release.
    size_t free_before = heap_free_bytes();
    stop_history();
    EXPECT_EQ(history_block, nullptr);
    EXPECT_GT(heap_free_bytes(), free_before) << "the block went back to the heap";
    // Without a block, adding is ignored and reading gives empty results, so callers need not
    // check whether the store runs.
    add_history_entry(FILES, "c");
    EXPECT_EQ(history_entry_count(FILES), 0);
    EXPECT_EQ(history_entry(FILES, 0), "");
}

} // namespace
} // namespace corvane
