/*
 * Fills sorted collections with heap strings and checks their order, the handling of equal keys,
 * searching and the release of memory. A string that the collection takes is freed by the
 * collection; a refused one, or a key made just for a search, stays with the test, which must free
 * it. The order follows compare_keys, whose difference is kept in a signed byte and can wrap, so
 * it is not always alphabetical.
 */
#include "objects/string_collection.h"

#include <string>
#include <vector>

#include "heap_fixture.h"

namespace corvane::testing {
namespace {

using StringCollectionTest = HeapTest;

std::vector<std::string> texts(const Collection& c)
{
    std::vector<std::string> result;
    // Each text is copied into the result; a null item comes out as an empty string.
    c.for_each([&](void* item) { result.emplace_back(text_of(static_cast<OwnedString*>(item))); });
    return result;
}

// Inserts each text as a new owned string; what was not taken is returned
// to the test to free.
std::vector<OwnedString*> insert_all(StringCollection& c, std::initializer_list<const char*> list)
{
    std::vector<OwnedString*> refused;
    for (const char* text : list) {
        OwnedString* s = own_string(text);
        c.insert(s);
        // An index alone does not prove that s was taken: a refused duplicate gets the index of
        // the equal string already held. Only the pointer at that index tells the two apart.
        if (c.index_of(s) < 0 || c.items[c.index_of(s)] != s)
            refused.push_back(s);
    }
    return refused;
}

TEST_F(StringCollectionTest, SortsAndRefusesADuplicateWithoutFreeingIt)
{
    StringCollection c(4, 4);
    auto refused = insert_all(c, {"B", "A", "C", "A"});
    OwnedString* first_a = c.string_at(0);
    EXPECT_EQ(texts(c), (std::vector<std::string>{"A", "B", "C"}));
    ASSERT_EQ(refused.size(), 1u);
    // The pointers must differ, since both strings read "A" and the text cannot show which one was
    // refused.
    EXPECT_NE(refused[0], first_a);
    // The refused string is still the caller's and intact; its equal key
    // gives the index of the held one.
    EXPECT_EQ(text_of(refused[0]), "A");
    EXPECT_EQ(c.index_of(refused[0]), 0);
    free_string(refused[0]);
}

TEST_F(StringCollectionTest, WithDuplicatesEqualKeysStayAndIndexOfFindsTheVeryItem)
{
    StringCollection c(4, 4);
    c.allow_duplicates = true;
    OwnedString* a1 = own_string("A");
    OwnedString* a2 = own_string("A");
    OwnedString* a3 = own_string("A");
    c.insert(own_string("B"));
    c.insert(a1);
    c.insert(own_string("C"));
    c.insert(a2);
    c.insert(a3);
    EXPECT_EQ(texts(c), (std::vector<std::string>{"A", "A", "A", "B", "C"}));
    // A new item goes in front of its equals.
    EXPECT_EQ(c.items[0], a3);
    EXPECT_EQ(c.items[1], a2);
    EXPECT_EQ(c.items[2], a1);
    EXPECT_EQ(c.index_of(a1), 2);
    EXPECT_EQ(c.index_of(a3), 0);
    OwnedString* stranger = own_string("A");
    // With duplicates allowed, index_of wants the very pointer, so an equal string that was never
    // inserted is not found. Without them, as in the test before, an equal key is enough.
    EXPECT_EQ(c.index_of(stranger), -1);
    free_string(stranger);
}

TEST_F(StringCollectionTest, FindKeyGivesThePositionOrTheInsertionPoint)
{
    StringCollection c(8, 0);
    // The four keys differ, so none is refused and the returned list can be dropped. Sorted, they
    // are alpha, bravo, delta, foxtrot.
    insert_all(c, {"delta", "bravo", "foxtrot", "alpha"});
    struct Case {
        const char* key;
        bool found;
        int16_t index;
    };
    // For a missing key the index is where it would go: charlie belongs before delta at 2, and
    // zulu goes behind the last item, at 4.
    const Case cases[] = {
        {"alpha", true, 0}, {"bravo", true, 1}, {"foxtrot", true, 3}, {"", false, 0},
        {"a", false, 0},    {"charlie", false, 2}, {"zulu", false, 4},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.key);
        // For the row with "" this gives null, so the search is also tried with the absent string
        // as key.
        OwnedString* key = own_string(test.key);
        // -7 is no possible result, so a search that leaves the index unset is noticed.
        int16_t index = -7;
        EXPECT_EQ(c.find_key(key, index), test.found);
        EXPECT_EQ(index, test.index);
        free_string(key);
    }
    int16_t index = -7;
    StringCollection empty(0, 0);
    // The key is only borrowed from the other collection; with nothing to compare it to, the
    // insertion point is 0.
    EXPECT_FALSE(empty.find_key(c.items[0], index));
    EXPECT_EQ(index, 0);
}

TEST_F(StringCollectionTest, CompareKeysTakesDifferencesAsSignedBytes)
{
    StringCollection c(0, 0);
    struct Case {
        std::string s1;
        std::string s2;
        int sign;
    };
    const Case cases[] = {
        {"A", "B", -1},
        {"B", "A", 1},
        {"AB", "A", 1},
        {"", "A", -1},
        {"", "", 0},
        {"same", "same", 0},
        // 10 characters against 200 that start with them: 10 - 200 wraps to +66.
        {std::string(10, 'k'), std::string(200, 'k'), 1},
        // 0x01 - 0x90 = -143 wraps to +113.
        {"\x01", "\x90", 1},
        {"\x90", "\x01", -1},
        {"\x10", "\x20", -1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.s1.substr(0, 12) + " / " + test.s2.substr(0, 12));
        OwnedString* k1 = own_string(test.s1);
        OwnedString* k2 = own_string(test.s2);
        int c12 = c.compare_keys(k1, k2);
        // Reduces the result to -1, 0 or 1, because only its sign matters and the amount may have
        // wrapped.
        EXPECT_EQ((c12 > 0) - (c12 < 0), test.sign);
        free_string(k1);
        free_string(k2);
    }
}

TEST_F(StringCollectionTest, LongerStringSortsFirstWhenTheLengthDifferenceWraps)
{
    StringCollection c(2, 2);
    insert_all(c, {"0123456789"});
    // This makes 200 characters that begin with the 10 already held. 200 - 10 = 190 wraps to -66,
    // so the longer string counts as the smaller.
    c.insert(own_string(std::string("0123456789") + std::string(190, 'x')));
    EXPECT_EQ(c.string_at(0)->length, 200);
    EXPECT_EQ(c.string_at(1)->length, 10);
}

TEST_F(StringCollectionTest, DestructionFreesEveryStringAndTheArray)
{
    size_t before = heap_free_bytes();
    auto* c = new StringCollection(2, 3);
    // Starting at 1000 keeps all the numbers four digits wide, so the 40 texts are distinct and
    // equally long.
    for (int i = 0; i < 40; ++i)
        c->insert(own_string("item " + std::to_string(1000 + i)));
    c->insert(nullptr);  // the absent (empty) string sorts first
    EXPECT_EQ(c->count, 41);
    EXPECT_EQ(c->at(0), nullptr);
    // With null at index 0, index 5 holds "item 1004". The string is freed here, so the destructor
    // must not meet it again.
    c->dispose_at(5);
    EXPECT_EQ(c->count, 40);
    delete c;
    // The heap was measured before the collection was made, so a single string or array left
    // behind would show as a difference.
    EXPECT_EQ(heap_free_bytes(), before);
}

} // namespace
} // namespace corvane::testing
