/*
 * Checks the heap strings from creation to release: empty text is a null pointer that costs no
 * heap, other text is a copied block with a length byte in front, and free_string returns the
 * whole block.
 */
#include "objects/owned_string.h"

#include <string>

#include "heap_fixture.h"

namespace corvane::testing {
namespace {

using OwnedStringTest = HeapTest;

TEST_F(OwnedStringTest, EmptyTextIsNeverAllocated)
{
    size_t before = heap_free_bytes();
    EXPECT_EQ(own_string(""), nullptr);
    EXPECT_EQ(heap_free_bytes(), before);
    EXPECT_EQ(text_of(nullptr), "");
    EXPECT_EQ(length_of(nullptr), 0);
    free_string(nullptr);
    EXPECT_EQ(heap_free_bytes(), before);
}

TEST_F(OwnedStringTest, CopiesTheTextIntoALengthPrefixedHeapBlock)
{
    size_t before = heap_free_bytes();
    std::string source = "Hello";
    OwnedString* s = own_string(source);
    ASSERT_NE(s, nullptr);
    // Changing the source afterwards shows that the block holds its own copy.
    source[0] = 'J';
    EXPECT_TRUE(pc::in_image(s));
    const auto* block = reinterpret_cast<const uint8_t*>(s);
    EXPECT_EQ(block[0], 5);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block + 1), 5), "Hello");
    EXPECT_EQ(text_of(s), "Hello");
    EXPECT_LT(heap_free_bytes(), before);
    free_string(s);
    EXPECT_EQ(heap_free_bytes(), before);
}

TEST_F(OwnedStringTest, LongTextIsCutTo255Characters)
{
    // The length is a single byte, so 255 is the most it can count.
    OwnedString* s = own_string(std::string(300, 'x'));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->length, 255);
    EXPECT_EQ(text_of(s), std::string(255, 'x'));
    free_string(s);
}

TEST_F(OwnedStringTest, RefusedBlockGivesTheAbsentString)
{
    set_heap_hook([](uint16_t) { return 1; });
    // With the heap's end moved down to its top there is no room for a block, and own_string
    // passes the refusal on as null.
    set_heap_end(heap_top());
    EXPECT_EQ(own_string("no room"), nullptr);
}

} // namespace
} // namespace corvane::testing
