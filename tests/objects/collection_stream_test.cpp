/*
 * Checks the byte form in which collections are stored and what loading makes of good, short and
 * impossible data. A stored collection is three low-byte-first words (count, capacity, growth),
 * then its items in order; a string collection adds its allow_duplicates byte. Strings are written
 * bare, while the items of a plain collection each carry a type id, so loading real objects needs
 * the types registered first. Several tests compare the free heap before and after, to show that
 * loading and destroying give back what they took.
 */
#include <string>
#include <vector>

#include "core/heap.h"
#include "heap_fixture.h"
#include "objects/collection_types.h"
#include "objects/type_registry.h"
#include "objects/string_collection.h"
#include "tests/support/memory_stream.h"

namespace corvane::testing {
namespace {

using Bytes = std::vector<uint8_t>;
using CollectionStreamTest = HeapTest;

TEST_F(CollectionStreamTest, StringCollectionStoredForm)
{
    // The strings come out in key order, not in the order inserted, with the absent one first as a
    // lone zero length.
    StringCollection c(3, 7);
    c.insert(own_string("pear"));
    c.insert(own_string("fig"));
    c.insert(nullptr);
    MemoryStream s;
    c.store(s);
    EXPECT_EQ(s.bytes, (Bytes{3, 0, 3, 0, 7, 0,    // count, capacity, growth
                              0,                     // the absent string
                              3, 'f', 'i', 'g',      //
                              4, 'p', 'e', 'a', 'r', //
                              0}));                  // allow_duplicates
    // Three strings, the absent one included, take one write each with their length, and the last
    // write is the flag.
    EXPECT_EQ(s.write_calls, 1 + 3 + 1);  // the three words go out as one block
}

TEST_F(CollectionStreamTest, StringCollectionLoadsWhatItStored)
{
    size_t before = heap_free_bytes();
    MemoryStream s;
    {
        StringCollection c(2, 5);
        c.allow_duplicates = true;
        for (const char* text : {"one", "two", "two", "three"})
            c.insert(own_string(text));
        c.insert(nullptr);
        c.store(s);
    }
    // Reading this word back after the load proves that the load took exactly the bytes that were
    // stored, no more and no fewer.
    s.write16(0xBEEF);  // whatever follows the collection

    s.seek(0);
    auto* loaded = new StringCollection(s);
    EXPECT_EQ(s.status, STREAM_OK);
    EXPECT_EQ(loaded->count, 5);
    // The third insert found the capacity of 2 used up and added the growth of 5; the stored
    // capacity comes back as 7.
    EXPECT_EQ(loaded->capacity, 7);
    EXPECT_EQ(loaded->growth, 5);
    EXPECT_TRUE(loaded->allow_duplicates);
    std::vector<std::string> texts;
    loaded->for_each([&](void* item) { texts.emplace_back(text_of(static_cast<OwnedString*>(item))); });
    EXPECT_EQ(texts, (std::vector<std::string>{"", "one", "three", "two", "two"}));
    EXPECT_EQ(loaded->at(0), nullptr);
    EXPECT_EQ(s.read16(), 0xBEEF);
    delete loaded;
    EXPECT_EQ(heap_free_bytes(), before);
}

TEST_F(CollectionStreamTest, LoadingKeepsTheStoredOrderAndEveryItem)
{
    // Capacity 1 for three items, and items out of key order: all are kept,
    // in the order read.
    MemoryStream s(Bytes{3, 0, 1, 0, 0, 0, 1, 'c', 1, 'a', 1, 'b', 0});
    StringCollection c(s);
    EXPECT_EQ(s.status, STREAM_OK);
    ASSERT_EQ(c.count, 3);
    EXPECT_EQ(c.capacity, 3);
    EXPECT_EQ(text_of(c.string_at(0)), "c");
    EXPECT_EQ(text_of(c.string_at(1)), "a");
    EXPECT_EQ(text_of(c.string_at(2)), "b");
    EXPECT_FALSE(c.allow_duplicates);
}

TEST_F(CollectionStreamTest, ImpossibleCountMarksTheStreamAndLoadsNothing)
{
    for (int16_t count : {int16_t{-1}, int16_t{20000}}) {
        SCOPED_TRACE(count);
        // The count is split low byte first: -1 gives FF FF and 20000 gives 20 4E. One is negative
        // and the other above MAX_COLLECTION_SIZE.
        MemoryStream s(Bytes{static_cast<uint8_t>(count), static_cast<uint8_t>(uint16_t(count) >> 8), 4, 0, 4, 0});
        StringCollection c(s);
        EXPECT_NE(s.status, STREAM_OK);
        EXPECT_EQ(c.count, 0);
        EXPECT_EQ(c.capacity, 0);
    }
}

TEST_F(CollectionStreamTest, ShortDataKeepsOnlyTheItemsReadWhole)
{
    size_t before = heap_free_bytes();
    {
        // The header promises three strings. "ok" is whole, but the next announces 3 characters
        // and only one follows. The heap check below shows that the unfinished string's memory is
        // given back too.
        MemoryStream s(Bytes{3, 0, 3, 0, 0, 0, 2, 'o', 'k', 3, 'a'});
        StringCollection c(s);
        EXPECT_EQ(s.status, STREAM_READ_ERROR);
        // The string whose characters ran out is not kept, nor anything after it.
        ASSERT_EQ(c.count, 1);
        EXPECT_EQ(text_of(c.string_at(0)), "ok");
    }
    EXPECT_EQ(heap_free_bytes(), before);
}

// A plain collection's items travel in the type envelope; absent objects
// are the type id 0.
TEST_F(CollectionStreamTest, PlainCollectionWritesAbsentItemsAsTypeIdZero)
{
    Collection c(2, 0);
    c.insert(nullptr);
    c.insert(nullptr);
    MemoryStream s;
    c.store(s);
    // Capacity 2 and growth 0 are followed by two ids of two zero bytes each.
    EXPECT_EQ(s.bytes, (Bytes{2, 0, 2, 0, 0, 0, 0, 0, 0, 0}));

    s.seek(0);
    Collection loaded(s);
    EXPECT_EQ(s.status, STREAM_OK);
    EXPECT_EQ(loaded.count, 2);
    EXPECT_EQ(loaded.at(1), nullptr);
}

TEST_F(CollectionStreamTest, PlainCollectionReportsAnUnknownTypeId)
{
    // The id bytes 39 30 make 0x3039, which is the 12345 expected in error_info.
    MemoryStream s(Bytes{1, 0, 1, 0, 0, 0, 0x39, 0x30});
    Collection loaded(s);
    EXPECT_EQ(s.status, STREAM_GET_ERROR);
    EXPECT_EQ(s.error_info, 12345);
    EXPECT_EQ(loaded.count, 0);
}

// The type registry outlives a single test, so it is emptied before the types are registered and
// again afterwards. Tests that rely on ids 50 and 51 belong on this fixture.
class RegisteredCollectionTest : public HeapTest {
protected:
    RegisteredCollectionTest()
    {
        reset_type_registry();
        register_collection_types();
    }
    ~RegisteredCollectionTest() override { reset_type_registry(); }
};

TEST_F(RegisteredCollectionTest, ItemsThatAreObjectsTravelInTheirEnvelope)
{
    size_t before = heap_free_bytes();
    {
        auto* strings = new StringCollection(1, 0);
        strings->insert(own_string("ab"));
        // The outer collection owns both inner ones and frees them when the block ends. The loaded
        // copy is a separate tree and needs its own destroy before the heap is compared.
        Collection outer(2, 1);
        outer.insert(strings);
        outer.insert(new Collection(0, 0));
        MemoryStream s;
        s.put(&outer);
        EXPECT_EQ(s.bytes, (Bytes{50, 0, 2, 0, 2, 0, 1, 0,  // the outer collection: count, capacity, growth
                                  51, 0, 1, 0, 1, 0, 0, 0,  // a string collection
                                  2, 'a', 'b', 0,           //   its string and allow_duplicates
                                  50, 0, 0, 0, 0, 0, 0, 0}));  // an empty plain collection

        s.seek(0);
        auto* loaded = s.get_as<Collection>();
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(s.status, STREAM_OK);
        // typeid demands the exact class; a cast would also accept a StringCollection here.
        EXPECT_EQ(typeid(*loaded), typeid(Collection));
        ASSERT_EQ(loaded->count, 2);
        // Items come back as void*, which dynamic_cast cannot take, so the pointer goes through
        // BaseObject first.
        auto* loaded_strings = dynamic_cast<StringCollection*>(static_cast<BaseObject*>(loaded->at(0)));
        ASSERT_NE(loaded_strings, nullptr);
        EXPECT_EQ(text_of(loaded_strings->string_at(0)), "ab");
        EXPECT_EQ(typeid(*static_cast<BaseObject*>(loaded->at(1))), typeid(Collection));
        loaded->destroy();
    }
    EXPECT_EQ(heap_free_bytes(), before);
}

TEST_F(RegisteredCollectionTest, ACountTheHeapCannotHoldIsARefusedRead)
{
    // 16000 items want more array than the 64 KiB left: refused, not fatal.
    set_heap_end(pc::FarPtr{0, static_cast<uint16_t>(heap_top().seg + 0x1000)});
    // 80 3E is 16000, which is below MAX_COLLECTION_SIZE, so the count itself is acceptable and it
    // is the heap that refuses. The 0x1000 added to the segment is 65536 bytes, in paragraphs of
    // 16.
    MemoryStream s(Bytes{50, 0, 0x80, 0x3E, 0x80, 0x3E, 0, 0});
    EXPECT_EQ(s.get(), nullptr);
    EXPECT_EQ(s.status, STREAM_READ_ERROR);
}

} // namespace
} // namespace corvane::testing
