/*
 * Checks how a collection of untyped pointers orders, grows, frees and guards its items. Tests
 * about ownership use Tracked objects, which count their destructions; tests about the array alone
 * use made-up addresses and must call remove_all before the collection is destroyed. Errors are
 * seen in two ways: a subclass records them and lets the operation return, or a death test checks
 * the exit code of the default handling.
 */
#include "objects/collection.h"

#include <vector>

#include "heap_fixture.h"

namespace corvane::testing {
namespace {

using CollectionTest = HeapTest;

// Items that are only compared, never freed: the collection is emptied with
// remove_all before it goes.
void* fake_item(int n)
{
    // The addresses are distinct and never null for the small numbers used: 0 gives 0x1000 and 3
    // gives 0x1018. Nothing may follow them as pointers.
    return reinterpret_cast<void*>(static_cast<uintptr_t>(0x1000 + n * 8));
}

std::vector<int> ids(const Collection& c)
{
    std::vector<int> result;
    // The items are read through their pointers, so the collection must hold Tracked objects only,
    // with no absent or made-up items.
    c.for_each([&](void* item) { result.push_back(static_cast<Tracked*>(item)->id); });
    return result;
}

// Records the errors it is given and returns, so the operations' own
// behaviour after a reported error can be seen.
class LenientCollection : public Collection {
public:
    using Collection::Collection;
    void report_error(int16_t code, int16_t info) const override { errors.push_back({code, info}); }
    // Mutable because report_error is const and still has to add to the list.
    mutable std::vector<std::pair<int16_t, int16_t>> errors;
};

TEST_F(CollectionTest, KeepsInsertionOrderAndShiftsOnInsertAt)
{
    int destroyed = 0;
    auto* c = new Collection(4, 4);
    for (int id : {1, 2, 3})
        c->insert(new Tracked(id, &destroyed));
    // From 1, 2, 3 this gives 0, 1, 2, 3; the 9 then pushes 2 and 3 along. Inserting at the count
    // itself is allowed and appends.
    c->insert_at(0, new Tracked(0, &destroyed));
    c->insert_at(2, new Tracked(9, &destroyed));
    c->insert_at(c->count, new Tracked(4, &destroyed));
    EXPECT_EQ(ids(*c), (std::vector<int>{0, 1, 9, 2, 3, 4}));
    EXPECT_EQ(static_cast<Tracked*>(c->at(2))->id, 9);
    EXPECT_EQ(c->index_of(c->at(4)), 4);
    Tracked stranger(7, &destroyed);
    EXPECT_EQ(c->index_of(&stranger), -1);
    delete c;
    // The six items of the collection; the stranger lives on the stack and is destroyed only after
    // this check.
    EXPECT_EQ(destroyed, 6);
}

TEST_F(CollectionTest, GrowsByItsGrowthStep)
{
    Collection c(0, 5);
    EXPECT_EQ(c.capacity, 0);
    EXPECT_EQ(c.items, nullptr);
    std::vector<int16_t> capacities;
    for (int i = 0; i < 11; ++i) {
        c.insert(fake_item(i));
        capacities.push_back(c.capacity);
    }
    // The array grows only when an insert finds it full: at the first, the sixth and the eleventh
    // item.
    EXPECT_EQ(capacities, (std::vector<int16_t>{5, 5, 5, 5, 5, 10, 10, 10, 10, 10, 15}));
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(c.at(static_cast<int16_t>(i)), fake_item(i));
    c.remove_all();
}

TEST_F(CollectionTest, SetCapacityNeverDropsItemsNorPassesTheMaximum)
{
    Collection c(0, 0);
    c.set_capacity(4);
    for (int i = 0; i < 4; ++i)
        c.insert(fake_item(i));
    // Requests below the count, even negative ones, are raised to the count, so the four items
    // stay. Zero releases the array only once the collection is empty.
    c.set_capacity(2);
    EXPECT_EQ(c.capacity, 4);
    c.set_capacity(-3);
    EXPECT_EQ(c.capacity, 4);
    c.set_capacity(30000);
    EXPECT_EQ(c.capacity, MAX_COLLECTION_SIZE);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(c.at(static_cast<int16_t>(i)), fake_item(i));
    c.remove_all();
    c.set_capacity(0);
    EXPECT_EQ(c.capacity, 0);
    EXPECT_EQ(c.items, nullptr);
}

TEST_F(CollectionTest, DestructionReleasesTheArray)
{
    size_t before = heap_free_bytes();
    int destroyed = 0;
    auto* c = new Collection(10, 10);
    // 25 items take the capacity from 10 to 20 and then 30, so the heap check covers the outgrown
    // arrays as well as the last one.
    for (int i = 0; i < 25; ++i)
        c->insert(new Tracked(i, &destroyed));
    c->insert(nullptr);  // absent items are passed over when disposing
    delete c;
    EXPECT_EQ(destroyed, 25);
    EXPECT_EQ(heap_free_bytes(), before);
}

TEST_F(CollectionTest, RemovingLeavesItemsToTheCallerDisposingFreesThem)
{
    int destroyed = 0;
    Collection c(8, 0);
    std::vector<Tracked*> t;
    for (int id = 0; id < 6; ++id) {
        // The test keeps its own pointers, because items that are removed rather than disposed of
        // must be freed by the test.
        t.push_back(new Tracked(id, &destroyed));
        c.insert(t.back());
    }

    c.remove_at(1);
    // Looks the item up by address, so it does not matter that the removal before has shifted it
    // to index 2.
    c.remove(t[3]);
    EXPECT_EQ(ids(c), (std::vector<int>{0, 2, 4, 5}));
    EXPECT_EQ(destroyed, 0);

    c.dispose_at(0);
    EXPECT_EQ(destroyed, 1);
    c.dispose(t[4]);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(ids(c), (std::vector<int>{2, 5}));

    c.dispose_all();
    EXPECT_EQ(destroyed, 4);
    EXPECT_EQ(c.count, 0);
    EXPECT_EQ(c.capacity, 8);  // the array stays for new items

    c.remove_all();  // on an empty collection: nothing to do
    // Items 1 and 3 left the collection alive and belong to the test; with the four disposed of
    // they make six.
    delete t[1];
    delete t[3];
    EXPECT_EQ(destroyed, 6);
}

TEST_F(CollectionTest, ForEachVisitsOnlyTheItemsPresentAtTheStart)
{
    Collection c(2, 2);
    c.insert(fake_item(0));
    c.insert(fake_item(1));
    int visits = 0;
    // The first insert finds both slots taken, so the array has to grow in the middle of the loop,
    // and the loop must carry on in the new one.
    c.for_each([&](void*) {
        ++visits;
        c.insert(fake_item(9));
    });
    EXPECT_EQ(visits, 2);
    EXPECT_EQ(c.count, 4);

    visits = 0;
    // Four items at the start: the first visit leaves three and the second two, so index 2 is
    // already past the end.
    c.for_each([&](void*) {
        ++visits;
        c.remove_at(static_cast<int16_t>(c.count - 1));
    });
    EXPECT_EQ(visits, 2);  // two removed from the end: the loop stops at the new count

    EXPECT_EQ(c.first_that([](void* item) { return item == fake_item(1); }), fake_item(1));
    EXPECT_EQ(c.first_that([](void*) { return false; }), nullptr);
    c.remove_all();
}

TEST_F(CollectionTest, ReportedErrorsLeaveTheCollectionAsItWas)
{
    LenientCollection c(2, 0);
    c.insert(fake_item(0));
    c.insert(fake_item(1));
    // Two slots and growth 0 leave no room for a third item, so this is the overflow that heads
    // the list.
    c.insert(fake_item(2));
    EXPECT_EQ(c.at(5), nullptr);
    c.put_at(-1, fake_item(3));
    // The collection is full as well, yet the error is about the index: 3 is past the count of 2,
    // and that is judged before the room.
    c.insert_at(3, fake_item(3));
    c.remove_at(2);
    using E = std::pair<int16_t, int16_t>;
    EXPECT_EQ(c.errors, (std::vector<E>{{COLLECTION_OVERFLOW_ERROR, 2},
                                        {COLLECTION_INDEX_ERROR, 5},
                                        {COLLECTION_INDEX_ERROR, -1},
                                        {COLLECTION_INDEX_ERROR, 3},
                                        {COLLECTION_INDEX_ERROR, 2}}));
    EXPECT_EQ(c.count, 2);
    EXPECT_EQ(c.at(0), fake_item(0));
    EXPECT_EQ(c.at(1), fake_item(1));
    c.remove_all();
}

TEST_F(CollectionTest, RefusedArrayIsReportedAsOverflow)
{
    LenientCollection c(0, 4);
    set_heap_hook([](uint16_t) { return 1; });
    // Moving the heap's end down to its top leaves no room, and the hook's 1 lets the failed
    // request return instead of ending the program. The collection must then report the overflow
    // itself and stay empty.
    set_heap_end(heap_top());
    c.insert(fake_item(0));
    EXPECT_EQ(c.count, 0);
    EXPECT_EQ(c.capacity, 0);
    EXPECT_EQ(c.errors, (std::vector<std::pair<int16_t, int16_t>>{{COLLECTION_OVERFLOW_ERROR, 0}}));
}

using CollectionDeathTest = CollectionTest;

TEST_F(CollectionDeathTest, BadIndexStopsWithRunTimeError213)
{
    struct Case {
        const char* name;
        void (*operation)(Collection&);
    };
    // The limit is the count of 2, not the capacity of 4, so at(count) fails although the slot
    // exists. insert_at fails only from count + 1, as the count itself means append. An item that
    // is not found has index -1 and ends in the same error.
    const Case cases[] = {
        {"at(count)", [](Collection& c) { c.at(c.count); }},
        {"at(-1)", [](Collection& c) { c.at(-1); }},
        {"put_at(count)", [](Collection& c) { c.put_at(c.count, nullptr); }},
        {"insert_at(count + 1)", [](Collection& c) { c.insert_at(static_cast<int16_t>(c.count + 1), nullptr); }},
        {"remove_at(-1)", [](Collection& c) { c.remove_at(-1); }},
        {"remove of an absent item", [](Collection& c) { c.remove(fake_item(99)); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Collection c(4, 4);
        c.insert(fake_item(0));
        c.insert(fake_item(1));
        // The operation runs in a child process, so this collection still holds its made-up items
        // and has to be emptied below.
        EXPECT_EXIT(test.operation(c), ::testing::ExitedWithCode(213), "");
        c.remove_all();
    }
}

TEST_F(CollectionDeathTest, FullCollectionThatCannotGrowStopsWithRunTimeError214)
{
    Collection c(3, 0);
    for (int i = 0; i < 3; ++i)
        c.insert(fake_item(i));
    EXPECT_EQ(c.count, 3);
    // Growth 0 fixes the capacity at 3, so a fourth item cannot be taken.
    EXPECT_EXIT(c.insert(fake_item(3)), ::testing::ExitedWithCode(214), "");
    c.remove_all();
}

TEST_F(CollectionDeathTest, GrowsUpTo16380ItemsThenStopsWithRunTimeError214)
{
    Collection c(0, 5000);
    std::vector<int16_t> steps;
    for (int i = 0; i < MAX_COLLECTION_SIZE; ++i) {
        int16_t before = c.capacity;
        c.insert(fake_item(i));
        if (c.capacity != before)
            steps.push_back(c.capacity);
    }
    // The last step would be 20000 but is held to the maximum, so the final growth is only 1380.
    EXPECT_EQ(steps, (std::vector<int16_t>{5000, 10000, 15000, 16380}));
    EXPECT_EQ(c.count, MAX_COLLECTION_SIZE);
    EXPECT_EQ(c.at(MAX_COLLECTION_SIZE - 1), fake_item(MAX_COLLECTION_SIZE - 1));
    EXPECT_EXIT(c.insert(fake_item(0)), ::testing::ExitedWithCode(214), "");
    // Inserting at the front needs a free slot just as appending does, so it stops with the same
    // error.
    EXPECT_EXIT(c.insert_at(0, fake_item(0)), ::testing::ExitedWithCode(214), "");
    c.remove_all();
}

} // namespace
} // namespace corvane::testing
