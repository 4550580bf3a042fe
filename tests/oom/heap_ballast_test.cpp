// The heap's test hook that makes memory run out: what it takes, what a
// request then gets, and that giving it back leaves the heap as before.
#include <gtest/gtest.h>

#include "core/heap.h"
#include "core/memory.h"
#include "platform/machine.h"

namespace {

using namespace corvane;

pc::MachineConfig config()
{
    pc::MachineConfig c;
    c.clock = pc::ClockKind::VIRTUAL;
    return c;
}

// A failed request returns null instead of stopping the program.
int null_on_failure_hook(uint16_t) { return 1; }

class HeapBallast : public ::testing::Test {
protected:
    HeapBallast() { init_heap(); }
    ~HeapBallast() override { give_back_heap_ballast(); }

    pc::Machine machine{config()};
};

TEST_F(HeapBallast, LeavesOnlyTheRoomAskedForAndGivesEverythingBack)
{
    void* a = heap_get(100);
    void* b = heap_get(200);
    void* c = heap_get(100);
    heap_free(b, 200);  // a hole between a and c
    size_t free_before = heap_free_bytes();
    HeapCensus before = heap_census();
    pc::FarPtr top_before = heap_top();

    take_heap_ballast(1000);
    // 1000 bytes stay above the top (rounded to whole granules), and the
    // hole is gone too.
    EXPECT_GE(heap_free_bytes(), 1000u);
    EXPECT_LT(heap_free_bytes(), 1000u + HEAP_GRANULE);
    EXPECT_EQ(heap_ballast_bytes(), free_before - heap_free_bytes());
    HeapCensus during = heap_census();
    EXPECT_EQ(during.fault, "");
    EXPECT_EQ(during.free_blocks, 0u);
    EXPECT_EQ(during.used_bytes, before.used_bytes + heap_ballast_bytes());

    set_heap_hook(null_on_failure_hook);
    EXPECT_EQ(heap_get(2000), nullptr) << "more than the room";
    void* small = heap_get(200);
    ASSERT_NE(small, nullptr) << "the room serves what fits";
    EXPECT_GE(to_far(small).linear(), top_before.linear()) << "not from the hole, which is taken";

    give_back_heap_ballast();
    heap_free(small, 200);
    EXPECT_EQ(heap_ballast_bytes(), 0u);
    EXPECT_EQ(heap_free_bytes(), free_before);
    EXPECT_EQ(heap_top(), top_before);
    HeapCensus after = heap_census();
    EXPECT_EQ(after.fault, "");
    EXPECT_EQ(after.used_bytes, before.used_bytes);
    EXPECT_EQ(after.free_blocks, before.free_blocks);
    // The hole serves again.
    void* again = heap_get(200);
    EXPECT_EQ(again, b);
    heap_free(again, 200);
    heap_free(a, 100);
    heap_free(c, 100);
}

TEST_F(HeapBallast, WithNoRoomEveryRequestFailsThroughTheHook)
{
    take_heap_ballast(0);
    set_heap_hook(null_on_failure_hook);
    EXPECT_EQ(heap_free_bytes(), 0u);
    EXPECT_EQ(heap_get(1), nullptr);
    give_back_heap_ballast();
    EXPECT_EQ(heap_top(), heap_origin());
    EXPECT_NE(heap_get(1), nullptr);
}

TEST_F(HeapBallast, DiscardsTheCacheBuffersInItsWayAndMakesMemoryLow)
{
    start_memory();
    // The owner's pointer must live in the image, as a group's field does.
    void** owner = static_cast<void**>(heap_get(sizeof(void*)));
    acquire_cache_buffer(*owner, 1000);
    ASSERT_NE(*owner, nullptr);
    EXPECT_FALSE(memory_is_low());

    // The cache lies in the room left, which counts as free: it stays.
    take_heap_ballast((low_memory_size - 1) * 16u);
    EXPECT_NE(*owner, nullptr);
    EXPECT_TRUE(memory_is_low());
    EXPECT_EQ(alloc_checked(16), nullptr);
    // Less room than the buffer takes: the ballast's top goes through it.
    take_heap_ballast(100);
    EXPECT_EQ(*owner, nullptr) << "the cache area was in the ballast's way";

    give_back_heap_ballast();
    EXPECT_FALSE(memory_is_low());
    heap_free(owner, sizeof(void*));
    EXPECT_EQ(heap_census().fault, "");
}

TEST_F(HeapBallast, TakenTwiceOnlyGrowsAndAFreshHeapForgetsIt)
{
    void* a = heap_get(64);
    take_heap_ballast(4096);
    size_t first = heap_ballast_bytes();
    void* b = heap_get(64);
    heap_free(a, 64);  // a hole appears while the ballast is held
    take_heap_ballast(1024);
    EXPECT_GT(heap_ballast_bytes(), first);
    EXPECT_LT(heap_free_bytes(), 1024u + HEAP_GRANULE);
    give_back_heap_ballast();
    heap_free(b, 64);
    EXPECT_EQ(heap_top(), heap_origin());

    take_heap_ballast(0);
    init_heap();
    EXPECT_EQ(heap_ballast_bytes(), 0u);
    EXPECT_EQ(heap_census().fault, "");
}

} // namespace
