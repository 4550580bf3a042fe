// The entries of a file list: their order (files, then directories, then
// ".."), one entry per name, and their 22-byte form on a stream, damaged
// forms included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/file_collection.h"
#include "dialogs/file_entry.h"
#include "tests/dialogs/dialogs_fixture.h"
#include "tests/support/memory_stream.h"

namespace corvane::testing {
namespace {

class FileCollectionTest : public DialogTest {
protected:
    static FileEntry* make(const char* name, uint8_t attr, uint32_t time = 0, uint32_t size = 0)
    {
        FileEntry* e = new_file_entry();
        e->attr = attr;
        e->time = time;
        e->size = size;
        e->set_name(name);
        return e;
    }

    static std::vector<std::string> names(const FileCollection& c)
    {
        std::vector<std::string> out;
        for (int16_t i = 0; i < c.count; ++i)
            out.emplace_back(c.entry_at(i)->name_view());
        return out;
    }
};

TEST_F(FileCollectionTest, FilesComeFirstThenDirectoriesThenTheParent)
{
    auto* c = new FileCollection(5, 5);
    c->insert(make("..", 0x10));
    c->insert(make("SUB", 0x10));
    c->insert(make("B.TXT", 0x20));
    c->insert(make("OLD", 0x10));
    c->insert(make("A.TXT", 0x21));
    c->insert(make("A", 0x20));          // a prefix sorts first
    c->insert(make("\x82TE.TXT", 0x20)); // bytes above 127 after the letters
    c->insert(make("_X", 0x20));
    EXPECT_EQ(names(*c), (std::vector<std::string>{"A", "A.TXT", "B.TXT", "_X", "\x82TE.TXT", "OLD", "SUB", ".."}));

    // A name already held is not taken twice.
    FileEntry* again = make("B.TXT", 0x20, 1, 1);
    c->insert(again);
    EXPECT_EQ(c->count, 8);
    free_file_entry(again);
    c->destroy();
}

TEST_F(FileCollectionTest, EntriesTravelAsTwentyTwoBytes)
{
    auto* c = new FileCollection(5, 5);
    c->insert(make("A.TXT", 0x21, 0x16430005, 0x01020304));
    c->insert(make("SUB", 0x10, 0x00210000, 0));
    MemoryStream s;
    c->store(s);
    c->destroy();

    const std::vector<uint8_t> first_entry = {0x21, 0x05, 0x00, 0x43, 0x16, 0x04, 0x03, 0x02, 0x01,
                                              5,    'A',  '.',  'T',  'X',  'T',  0,    0,    0,
                                              0,    0,    0,    0};
    // Count, capacity, growth, then the entries, then the duplicates flag.
    ASSERT_EQ(s.bytes.size(), 6u + 2 * 22 + 1);
    EXPECT_EQ(std::vector<uint8_t>(s.bytes.begin(), s.bytes.begin() + 6), (std::vector<uint8_t>{2, 0, 5, 0, 5, 0}));
    EXPECT_EQ(std::vector<uint8_t>(s.bytes.begin() + 6, s.bytes.begin() + 28), first_entry);
    EXPECT_EQ(s.bytes.back(), 0);

    s.position = 0;
    auto* loaded = new FileCollection(s);
    EXPECT_EQ(s.status, STREAM_OK);
    EXPECT_EQ(names(*loaded), (std::vector<std::string>{"A.TXT", "SUB"}));
    // Copied out of the packed record before they are compared.
    const uint32_t time = loaded->entry_at(0)->time;
    const uint32_t size = loaded->entry_at(0)->size;
    EXPECT_EQ(time, 0x16430005u);
    EXPECT_EQ(size, 0x01020304u);
    EXPECT_EQ(loaded->entry_at(1)->attr, 0x10);
    loaded->destroy();
}

TEST_F(FileCollectionTest, AStoredNameTooLongForAnEntryIsRefused)
{
    std::vector<uint8_t> bytes = {1, 0, 5, 0, 5, 0, 0x20, 0, 0, 0, 0, 0, 0, 0, 0, 200};
    bytes.resize(6 + 22 + 1, 'X');
    MemoryStream s(bytes);
    auto* loaded = new FileCollection(s);
    EXPECT_EQ(s.status, STREAM_READ_ERROR);
    EXPECT_EQ(loaded->count, 0) << "the damaged entry is not kept";
    loaded->destroy();
}

} // namespace
} // namespace corvane::testing
