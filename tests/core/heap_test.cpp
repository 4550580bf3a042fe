/*
 * Checks a first-fit heap that lives in the machine's memory image and grows from a fixed segment
 * towards the end of conventional memory. Expected addresses are worked out by hand: a request is
 * rounded up to 8 bytes and a checked heap adds a red zone, hence the RZ terms. The effect of
 * heap_get and heap_free is read from the top, the end, the free byte count and the calls a hook
 * receives. How a wrong free is handled depends on HEAP_CHECKED, so the tests for it skip
 * themselves in the build they don't describe.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/heap.h"
#include "core/runtime.h"
#include "platform/dos_layout.h"
#include "platform/pc.h"

namespace {

using corvane::heap_end;
using corvane::heap_free;
using corvane::heap_get;
using corvane::heap_top;

// 640 KB is 0xA0000 bytes, which puts the default heap end at segment 0xA000.
pc::MachineConfig machine_config(int memory_kb = 640)
{
    pc::MachineConfig config;
    config.clock = pc::ClockKind::VIRTUAL;
    config.memory_kb = memory_kb;
    return config;
}

// Heap pointers are host addresses. Converting them to machine addresses lets tests compare with
// fixed numbers such as 0x18000.
uint32_t linear_of(const void* p)
{
    return corvane::to_far(p).linear();
}

// A checked heap keeps a red zone after every block.
constexpr uint32_t RZ = corvane::HEAP_RED_ZONE;

// The constructor body runs after the machine member is built, so init_heap sets up the heap of
// this test's own machine.
class Heap : public ::testing::Test {
protected:
    Heap() { corvane::init_heap(); }
    pc::Machine machine{machine_config()};
};

// Records each call of the heap hook and answers as told.
std::vector<uint16_t> g_hook_calls;
// The answer and the list of calls outlive a test, so a test that checks them resets both first.
int g_hook_answer = 0;
int recording_hook(uint16_t size)
{
    g_hook_calls.push_back(size);
    // Size 0 reports a rise of the top and is answered with 0 whatever the test chose. Any other
    // size reports a request that failed.
    return size == 0 ? 0 : g_hook_answer;
}

TEST_F(Heap, StartsEmptyAtTheHeapSegmentAndEndsWithConventionalMemory)
{
    EXPECT_EQ(corvane::heap_origin(), (pc::FarPtr{0, pc::PROGRAM_HEAP_SEGMENT}));
    EXPECT_EQ(heap_top(), corvane::heap_origin());
    EXPECT_EQ(heap_end(), (pc::FarPtr{0, 0xA000}));
    EXPECT_EQ(corvane::heap_free_bytes(), size_t(0xA0000 - 0x18000));
}

TEST(HeapSize, EndFollowsTheConfiguredMemoryAndNeverPassesVideoMemory)
{
    struct Case {
        int memory_kb;
        uint16_t end_segment;
    } cases[] = {{256, 0x4000}, {640, 0xA000}, {704, 0xA000}, {64, pc::PROGRAM_HEAP_SEGMENT}};
    // 64 KB ends at 0x10000, below the heap's start at 0x18000, so the end is held at the start
    // and the heap has no room. 704 KB is held at segment 0xA000.
    for (const Case& c : cases) {
        pc::Machine machine(machine_config(c.memory_kb));
        corvane::init_heap();
        EXPECT_EQ(heap_end(), (pc::FarPtr{0, c.end_segment})) << c.memory_kb << " KB";
    }
}

TEST_F(Heap, BlocksAreWholeGranulesTakenFromTheTopAndCleared)
{
    // Memory someone used before, full of old bytes.
    corvane::lend_heap_memory(0x18000, 64);
    // A checked heap poisons memory above its top, so the range has to be lent before the test may
    // write to it, and taken back before the heap hands it out.
    std::memset(pc::image_ptr(0x18000), 0xAA, 64);
    corvane::take_back_heap_memory(0x18000, 64);
    // Without red zones the three requests take 8, 16 and 8 bytes, at 0x18000, 0x18008 and
    // 0x18018, and leave the top at 0x18020.
    void* a = heap_get(1);
    void* b = heap_get(9);
    void* c = heap_get(0);
    EXPECT_EQ(linear_of(a), 0x18000u);
    EXPECT_EQ(linear_of(b), 0x18008u + RZ);
    EXPECT_EQ(linear_of(c), 0x18018u + 2 * RZ) << "a request of 0 bytes still takes a unique granule";
    EXPECT_EQ(heap_top().linear(), 0x18020u + 3 * RZ);
    EXPECT_EQ(static_cast<uint8_t*>(b)[8], 0) << "new blocks are zero-filled";
    EXPECT_TRUE(pc::in_image(a));
}

TEST_F(Heap, FreeingTheTopmostBlockLowersTheTopPastFreeBlocksBelowIt)
{
    void* a = heap_get(16);
    void* b = heap_get(16);
    void* c = heap_get(16);
    heap_free(b, 16);
    EXPECT_EQ(heap_top().linear(), 0x18030u + 3 * RZ) << "a hole in the middle leaves the top";
    heap_free(c, 16);
    EXPECT_EQ(heap_top().linear(), 0x18010u + RZ) << "the top falls over the freed hole too";
    heap_free(a, 16);
    EXPECT_EQ(heap_top(), corvane::heap_origin());
    EXPECT_EQ(corvane::heap_free_bytes(), size_t(0xA0000 - 0x18000));
}

TEST_F(Heap, FreedBlocksAreReusedFirstFitAndMergedWithTheirNeighbours)
{
    void* blocks[5];
    for (void*& p : blocks)
        p = heap_get(24);
    pc::FarPtr top = heap_top();
    heap_free(blocks[1], 24);
    heap_free(blocks[3], 24);
    // The hole has 24 + RZ bytes. This request takes 8 + RZ of them, and the 16 left over are
    // filled exactly by 16 - RZ bytes and their red zone.
    EXPECT_EQ(heap_get(8), blocks[1]) << "the first hole that fits, split";
    EXPECT_EQ(linear_of(heap_get(16 - RZ)), linear_of(blocks[1]) + 8 + RZ) << "the rest of the split hole";
    heap_free(blocks[2], 24);
    // Two holes of 24 + RZ bytes make 48 + 2 * RZ, just enough for this request and its red zone.
    EXPECT_EQ(heap_get(48 + RZ), blocks[2]) << "blocks 2 and 3 merged into one hole";
    EXPECT_EQ(heap_top(), top) << "holes that fit never raise the top";
    heap_free(blocks[2], 48 + RZ);
    heap_free(blocks[4], 24);
    // Blocks 2 to 4 are one free run now. The top stops at block 2 because the space of block 1
    // holds the two small blocks taken above.
    EXPECT_EQ(heap_top().linear(), linear_of(blocks[2]));
}

TEST_F(Heap, FreeingTwiceOrFreeingStrangersChangesNothing)
{
    if (corvane::HEAP_CHECKED)
        GTEST_SKIP() << "a checked heap stops instead: see the death test";
    void* a = heap_get(16);
    void* b = heap_get(16);
    heap_free(a, 16);
    // The count is taken after the one valid free. What follows frees a again with the right and a
    // wrong size, then a host variable, null, an address inside b and an address below the heap,
    // and none of it may change the count.
    size_t free_bytes = corvane::heap_free_bytes();
    heap_free(a, 16);
    heap_free(a, 8);
    int on_host = 0;
    heap_free(&on_host, 4);
    heap_free(nullptr, 4);
    heap_free(static_cast<uint8_t*>(b) + 4, 8);
    heap_free(pc::image_ptr(0x17000), 16);
    EXPECT_EQ(corvane::heap_free_bytes(), free_bytes);
    EXPECT_EQ(heap_get(16), a);
    // The request after a's hole is filled goes directly above b, so the bad frees left no extra
    // hole behind.
    EXPECT_EQ(heap_get(16), static_cast<uint8_t*>(b) + 16);
}

using HeapDeathTest = Heap;

// EXPECT_DEATH runs its statement in a child process, so the bad frees leave this process's heap
// as it was and b can still be freed at the end.
TEST_F(HeapDeathTest, ACheckedHeapStopsOnEveryFreeOfWhatIsNoLiveBlock)
{
    if (!corvane::HEAP_CHECKED)
        GTEST_SKIP() << "only a checked heap stops";
    void* a = heap_get(16);
    void* b = heap_get(16);
    heap_free(a, 16);
    int on_host = 0;
    heap_free(nullptr, 4);   // nothing, and no stop
    EXPECT_DEATH(heap_free(a, 16), "heap: double free of 16 bytes at 1800:0000");
    EXPECT_DEATH(heap_free(static_cast<uint8_t*>(b) + 8, 8), "heap: free of no block of 8 bytes");
    EXPECT_DEATH(heap_free(b, 40), "heap: free with the wrong size \\(the block has 16\\) of 40 bytes");
    EXPECT_DEATH(heap_free(&on_host, 4), "which is no heap memory");
    EXPECT_DEATH(heap_free(pc::image_ptr(0x17000), 16), "heap: free of no block");
    heap_free(b, 16);
    EXPECT_EQ(heap_top(), corvane::heap_origin());
}

TEST_F(HeapDeathTest, ACheckedHeapPoisonsEverythingButTheLiveBytes)
{
    if (!corvane::HEAP_CHECKED)
        GTEST_SKIP() << "only a checked heap poisons";
    // The 13 bytes are rounded up to 16: bytes 0 to 12 are live, 13 to 15 are the unused rest, and
    // byte 16 starts the red zone. Volatile keeps the compiler from dropping accesses whose result
    // nobody uses.
    auto* block = static_cast<volatile uint8_t*>(heap_get(13));
    block[12] = 1;
    EXPECT_DEATH(block[13] = 1, "use-after-poison") << "the rest of the granule is a red zone";
    EXPECT_DEATH(block[16] = 1, "use-after-poison") << "and so is the granule after it";
    auto* above = static_cast<volatile uint8_t*>(pc::image_ptr(heap_top().linear() + 64));
    EXPECT_DEATH((void)above[0], "use-after-poison") << "memory above the top";
    heap_free(const_cast<uint8_t*>(block), 13);
    EXPECT_DEATH((void)block[0], "use-after-poison") << "a freed block";
}

TEST_F(Heap, HookHearsEveryRiseOfTheTopAndEveryFailure)
{
    g_hook_calls.clear();
    g_hook_answer = 1;
    corvane::set_heap_hook(recording_hook);
    void* a = heap_get(40);
    heap_free(a, 40);
    void* b = heap_get(40);
    heap_free(heap_get(8), 8);
    // The three requests all find nothing free below the top and raise it, which gives three
    // zeros. The frees are not reported.
    EXPECT_EQ(g_hook_calls, (std::vector<uint16_t>{0, 0, 0}));
    g_hook_calls.clear();
    // The size does not fit the hook's 16-bit parameter, so the hook is told 0xFFFF, the largest
    // it can hold.
    EXPECT_EQ(heap_get(0xA0000), nullptr) << "a hook answering 1 makes the allocation null";
    EXPECT_EQ(g_hook_calls, (std::vector<uint16_t>{0xFFFF}));
    EXPECT_EQ(heap_top().linear(), 0x18028u + RZ);
    (void)b;
}

TEST_F(Heap, FillingUpToTheEndFailsOnlyPastIt)
{
    g_hook_calls.clear();
    g_hook_answer = 1;
    corvane::set_heap_hook(recording_hook);
    // The block's own red zone needs room as well. With it subtracted, block and red zone end
    // exactly at the heap end.
    size_t room = corvane::heap_free_bytes() - RZ;
    void* all = heap_get(room);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(heap_top(), heap_end());
    EXPECT_EQ(heap_get(1), nullptr);
    EXPECT_EQ(g_hook_calls.back(), 1);
    heap_free(all, room);
    EXPECT_NE(heap_get(1), nullptr);
}

TEST_F(Heap, FailedRequestWithTheDefaultHookStopsWithError203)
{
    // The whole heap has 0x88000 bytes, so 0x90000 can't fit even when it is empty.
    EXPECT_EXIT(heap_get(0x90000), ::testing::ExitedWithCode(corvane::RTE_HEAP_OVERFLOW), "");
}

TEST(HeapSetUp, FreshMachineGetsAFreshHeapWithoutBeingAsked)
{
    {
        pc::Machine first(machine_config());
        corvane::init_heap();
        corvane::set_heap_hook(recording_hook);
        heap_get(4000);
    }
    pc::Machine second(machine_config(320));
    // The number is read before anything else asks about the second machine's heap. The last check
    // allows for a single step, the one made by the explicit init_heap, so this read must already
    // belong to the new heap.
    uint32_t generation = corvane::heap_generation();
    EXPECT_EQ(heap_top(), corvane::heap_origin());
    EXPECT_EQ(heap_end(), (pc::FarPtr{0, 0x5000}));
    EXPECT_NE(corvane::heap_hook_routine(), recording_hook) << "the hook is the new heap's default";
    corvane::init_heap();
    EXPECT_EQ(corvane::heap_generation(), generation + 1);
}

TEST_F(Heap, EndMovesWithTheProgramBlockButNeverBelowTheTop)
{
    heap_get(0x100);
    // The address 3000:0028 is 0x30028, which rounds down to 0x30020, segment 0x3002.
    corvane::set_heap_end(pc::FarPtr{0x28, 0x3000});
    EXPECT_EQ(heap_end(), (pc::FarPtr{0, 0x3002})) << "the end is a paragraph boundary";
    corvane::set_heap_end(pc::FarPtr{0, 0x1000});
    EXPECT_EQ(heap_end().linear(), (heap_top().linear() + 15) & ~15u) << "the paragraph of the top";
    corvane::set_heap_end(pc::FarPtr{0, 0xF000});
    EXPECT_EQ(heap_end(), (pc::FarPtr{0, 0xA000}));
}

TEST_F(Heap, FarAddressesAreNormalised)
{
    uint8_t* p = pc::image_ptr(0x1234A);
    EXPECT_EQ(corvane::to_far(p), (pc::FarPtr{0xA, 0x1234}));
    // 0x12240 + 0x10A is 0x1234A, the same byte as 1234:000A.
    EXPECT_EQ(corvane::from_far(pc::FarPtr{0x10A, 0x1224}), p) << "any form of the address works";
    EXPECT_EQ(corvane::from_far(pc::FarPtr{}), nullptr);
    int on_host = 0;
    EXPECT_TRUE(corvane::to_far(&on_host).is_null());
    EXPECT_TRUE(corvane::to_far(nullptr).is_null());
}

} // namespace
