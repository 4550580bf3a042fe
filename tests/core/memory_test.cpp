/*
 * Checks cache buffers that sit at the high end of the heap and give way when the heap grows.
 * Buffers are stacked downwards from the heap end, with cache_bottom at the newest one, and
 * releasing one slides the newer ones up so that no gap remains. A header in front of the data
 * holds the size in paragraphs and the address of the owner's pointer, through which a moved or
 * released buffer updates its owner. Further tests cover the low-memory limit, allocations that
 * return null instead of stopping the program, and resizing the program's DOS block. The heap is
 * set up first and start_memory follows, which installs the heap hook.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/heap.h"
#include "core/memory.h"
#include "core/runtime.h"
#include "platform/dos_layout.h"
#include "platform/pc.h"

namespace {

using corvane::acquire_cache_buffer;
using corvane::cache_bottom;
using corvane::heap_end;
using corvane::heap_get;
using corvane::heap_top;
using corvane::release_cache_buffer;

pc::MachineConfig machine_config(int memory_kb = 640)
{
    pc::MachineConfig config;
    config.clock = pc::ClockKind::VIRTUAL;
    config.memory_kb = memory_kb;
    return config;
}

// The owner pointers lie on the heap because a buffer's header stores their far address, and a
// host variable has none. New heap blocks are zero-filled, so all owners start as null. The
// destructor restores the two limits, which are globals that some tests change.
class Memory : public ::testing::Test {
protected:
    Memory()
    {
        corvane::init_heap();
        corvane::start_memory();
        // Owners keep their cache pointers in heap objects, like groups do.
        owners = static_cast<void**>(heap_get(OWNERS * sizeof(void*)));
    }
    ~Memory() override
    {
        corvane::low_memory_size = corvane::DEFAULT_LOW_MEMORY_SIZE;
        corvane::max_cache_memory = corvane::DEFAULT_MAX_CACHE_MEMORY;
    }

    static uint16_t segment(const void* p) { return corvane::to_far(p).seg; }
    // The header's first word is the size in paragraphs, header included. The owner's far address
    // follows at offset 2 and takes 4 bytes, so data starts at offset 6.
    static uint16_t header_size(uint16_t seg) { return pc::peek16(pc::linear(seg, 0)); }
    static pc::FarPtr header_owner(uint16_t seg) { return pc::peek_far(pc::linear(seg, 2)); }

    // Every byte of a buffer set to its tag, so moves can be checked.
    static void stamp(void* buffer, size_t bytes, uint8_t tag) { std::memset(buffer, tag, bytes); }
    static bool holds(const void* buffer, size_t bytes, uint8_t tag)
    {
        auto* b = static_cast<const uint8_t*>(buffer);
        for (size_t i = 0; i < bytes; ++i)
            if (b[i] != tag)
                return false;
        return true;
    }

    // The buffers from cache_bottom to the heap end, most recent first.
    static std::vector<uint16_t> chain()
    {
        std::vector<uint16_t> segs;
        // Adding a buffer's size to its segment gives the next older buffer. The walk relies on
        // the sizes being nonzero and adding up to exactly the heap end.
        for (uint16_t s = cache_bottom.seg; s < heap_end().seg; s = static_cast<uint16_t>(s + header_size(s)))
            segs.push_back(s);
        return segs;
    }

    // Raise the heap top to `bytes` below the cache area.
    static void fill_heap_until(uint32_t bytes_below_cache)
    {
        // Meant for an area with free space below it, since the gap has to be larger than the
        // bytes to leave. A checked heap adds its red zone to the request, so the top then ends
        // that much closer.
        uint32_t gap = cache_bottom.linear() - heap_top().linear();
        ASSERT_NE(heap_get(gap - bytes_below_cache), nullptr);
    }

    static constexpr size_t OWNERS = 4;
    pc::Machine machine{machine_config()};
    void** owners = nullptr;
};

TEST_F(Memory, StartsWithAnEmptyCacheAreaAndItsHookInstalled)
{
    EXPECT_EQ(cache_bottom, heap_end());
    EXPECT_EQ(corvane::heap_hook_routine(), corvane::heap_hook);
    EXPECT_EQ(corvane::null_on_failure, 0);
    corvane::release_all_cache_buffers();
    EXPECT_EQ(cache_bottom, heap_end()) << "releasing an empty area does nothing";
}

TEST_F(Memory, BufferOf100BytesTakesSevenParagraphsBelowTheHeapEnd)
{
    acquire_cache_buffer(owners[0], 100);
    ASSERT_NE(owners[0], nullptr);
    // The size is (100 + 21) / 16 = 7 paragraphs, that is 6 header bytes plus the data, rounded
    // up.
    uint16_t s = 0xA000 - 7;
    EXPECT_EQ(corvane::to_far(owners[0]), (pc::FarPtr{6, s})) << "the owner gets s:6, past the header";
    EXPECT_EQ(cache_bottom, (pc::FarPtr{0, s}));
    EXPECT_EQ(header_size(s), 7);
    EXPECT_EQ(header_owner(s), corvane::to_far(&owners[0]));
}

TEST_F(Memory, ReleasingTheMiddleBufferMovesTheNewerOneUpOverIt)
{
    acquire_cache_buffer(owners[0], 100);  // A, 7 paragraphs, the oldest
    acquire_cache_buffer(owners[1], 200);  // B, 13 paragraphs
    acquire_cache_buffer(owners[2], 300);  // C, 20 paragraphs, the newest
    stamp(owners[0], 100, 0xA1);
    stamp(owners[1], 200, 0xB2);
    stamp(owners[2], 300, 0xC3);
    // The oldest buffer is nearest the heap end, so releasing a newer one must not move it.
    void* a = owners[0];
    uint16_t c_segment = segment(owners[2]);
    EXPECT_EQ(chain(), (std::vector<uint16_t>{0xA000 - 40, 0xA000 - 20, 0xA000 - 7}));

    release_cache_buffer(owners[1]);
    EXPECT_EQ(owners[1], nullptr);
    EXPECT_EQ(owners[0], a);
    EXPECT_TRUE(holds(owners[0], 100, 0xA1));
    // C started 40 paragraphs below the end. Without B's 13 it starts 27 below, directly under A.
    EXPECT_EQ(segment(owners[2]), c_segment + 13) << "C moves up by B's 13 paragraphs";
    EXPECT_EQ(corvane::to_far(owners[2]).off, 6);
    EXPECT_TRUE(holds(owners[2], 300, 0xC3)) << "C's contents move with it";
    EXPECT_EQ(header_owner(segment(owners[2])), corvane::to_far(&owners[2]));
    EXPECT_EQ(cache_bottom.seg, c_segment + 13);
    EXPECT_EQ(chain(), (std::vector<uint16_t>{0xA000 - 27, 0xA000 - 7})) << "no gap is left";
}

TEST_F(Memory, NullReleasesTheOldestAndStrangersReleaseNothing)
{
    acquire_cache_buffer(owners[0], 100);
    acquire_cache_buffer(owners[1], 100);
    int on_host = 0;
    release_cache_buffer(&on_host);
    release_cache_buffer(static_cast<uint8_t*>(corvane::heap_get(16)));
    EXPECT_EQ(chain().size(), 2u) << "a pointer that is no cache buffer frees nothing";
    release_cache_buffer(nullptr);
    EXPECT_EQ(owners[0], nullptr);
    ASSERT_NE(owners[1], nullptr);
    // Both buffers have 7 paragraphs. Once the oldest is gone, the other moves up into its place.
    EXPECT_EQ(segment(owners[1]), 0xA000 - 7);

    acquire_cache_buffer(owners[2], 50);
    corvane::release_all_cache_buffers();
    EXPECT_EQ(owners[1], nullptr);
    EXPECT_EQ(owners[2], nullptr);
    EXPECT_EQ(cache_bottom, heap_end());
}

TEST_F(Memory, GrowingHeapFreesTheOldestBuffersOneAtATime)
{
    acquire_cache_buffer(owners[0], 100);  // 7 paragraphs
    acquire_cache_buffer(owners[1], 200);  // 13
    acquire_cache_buffer(owners[2], 300);  // 20
    stamp(owners[1], 200, 0xB2);
    stamp(owners[2], 300, 0xC3);

    fill_heap_until(16);
    EXPECT_NE(owners[0], nullptr) << "the top has not reached the cache area yet";
    // Freeing the oldest buffer moves the rest up by 7 paragraphs, or 112 bytes. That is enough
    // for this request, so the other two stay.
    heap_get(32);  // 16 bytes into the newest buffer
    EXPECT_EQ(owners[0], nullptr) << "the oldest goes first, though the newest was in the way";
    ASSERT_NE(owners[1], nullptr);
    ASSERT_NE(owners[2], nullptr);
    EXPECT_EQ(segment(owners[1]), 0xA000 - 13);
    EXPECT_TRUE(holds(owners[1], 200, 0xB2));
    EXPECT_TRUE(holds(owners[2], 300, 0xC3));
    EXPECT_GE(cache_bottom.linear(), heap_top().linear());

    // Reaching 200 paragraphs past what is left takes both remaining buffers.
    heap_get(cache_bottom.linear() - heap_top().linear() + 16 * 20);
    // Releasing the 13-paragraph buffer gives 208 bytes, less than the 320 requested beyond the
    // gap, so the last one has to go as well.
    EXPECT_EQ(owners[1], nullptr);
    EXPECT_EQ(owners[2], nullptr);
    EXPECT_EQ(cache_bottom, heap_end());
}

TEST_F(Memory, BuffersThatDoNotFitAreNotMade)
{
    corvane::max_cache_memory = 10;
    acquire_cache_buffer(owners[0], 139);  // (139 + 21) / 16 = 10 paragraphs: exactly the limit
    ASSERT_NE(owners[0], nullptr);
    // One byte still needs (1 + 21) / 16 = 1 paragraph, and 10 + 1 is over the limit of 10.
    acquire_cache_buffer(owners[1], 1);
    EXPECT_EQ(owners[1], nullptr) << "over max_cache_memory";
    corvane::max_cache_memory = corvane::DEFAULT_MAX_CACHE_MEMORY;

    fill_heap_until(16 * 3);  // three paragraphs left below the cache area
    acquire_cache_buffer(owners[1], 16);  // 2 paragraphs: room, above the top's paragraph
    EXPECT_NE(owners[1], nullptr);
    // After the 2-paragraph buffer, the only paragraph left is the one the heap top lies in, and a
    // buffer has to start above it.
    acquire_cache_buffer(owners[2], 1);   // would start at the top's paragraph
    EXPECT_EQ(owners[2], nullptr);

    // A value other than null shows that the failed call itself clears the owner. Everything is
    // released before the call, so there is room for the 7 paragraphs and the refusal can only
    // come from where the owner lies.
    void* on_host = reinterpret_cast<void*>(0x1);
    corvane::release_all_cache_buffers();
    acquire_cache_buffer(on_host, 100);
    EXPECT_EQ(on_host, nullptr) << "an owner outside the image cannot be followed";
    EXPECT_EQ(cache_bottom, heap_end());
}

TEST_F(Memory, AcquiringAgainForTheSameOwnerReplacesItsBuffer)
{
    acquire_cache_buffer(owners[0], 100);
    acquire_cache_buffer(owners[0], 400);
    // A second buffer for the same owner would leave two headers pointing at one pointer. The
    // chain has a single entry of (400 + 21) / 16 = 26 paragraphs instead.
    EXPECT_EQ(chain().size(), 1u);
    EXPECT_EQ(header_size(segment(owners[0])), 26);
}

TEST_F(Memory, IsLowBelow256FreeParagraphsCountingCacheAsFree)
{
    acquire_cache_buffer(owners[0], 1000);
    // Brings the top to a paragraph boundary exactly 256 paragraphs below the end, allowing for
    // the offset in the top's paragraph and the block's red zone. The cache buffer lies inside
    // those 256 and is not subtracted.
    heap_get((heap_end().seg - heap_top().seg - 256) * 16u - heap_top().off - corvane::HEAP_RED_ZONE);
    EXPECT_EQ(heap_end().seg - heap_top().seg, 256);
    EXPECT_FALSE(corvane::memory_is_low());
    // With its red zone this takes 16 bytes, one paragraph, which is the step from just enough to
    // low.
    heap_get(16 - corvane::HEAP_RED_ZONE);
    EXPECT_EQ(heap_end().seg - heap_top().seg, 255);
    EXPECT_TRUE(corvane::memory_is_low());
}

TEST_F(Memory, AllocCheckedGivesNullWhenLowAndRecoversAfterFreeing)
{
    constexpr size_t BLOCK = 1000;
    std::vector<void*> blocks;
    // The loop ends by the low-memory limit, well before the heap is really full.
    while (void* p = corvane::alloc_checked(BLOCK))
        blocks.push_back(p);
    ASSERT_GT(blocks.size(), 500u);
    EXPECT_FALSE(corvane::memory_is_low()) << "the block that made memory low was given back";
    EXPECT_EQ(corvane::null_on_failure, 0);
    pc::FarPtr top = heap_top();
    EXPECT_EQ(corvane::alloc_checked(BLOCK), nullptr);
    EXPECT_EQ(heap_top(), top);

    // The last blocks taken are the topmost ones, so each free lowers the top and the space can be
    // used again at once.
    corvane::heap_free(blocks.back(), BLOCK);
    blocks.pop_back();
    corvane::heap_free(blocks.back(), BLOCK);
    EXPECT_NE(corvane::alloc_checked(BLOCK), nullptr);
}

TEST_F(Memory, AllocCheckedTurnsAFailedRequestIntoNullWhileOthersStop)
{
    // With a limit of 0 memory never counts as low, so the loop runs until the heap itself can't
    // serve a request. That is the failure this test is about.
    corvane::low_memory_size = 0;
    while (corvane::alloc_checked(0x8000)) {
    }
    EXPECT_LT(corvane::heap_free_bytes(), 0x8000u);
    EXPECT_EQ(corvane::alloc_checked(0x8000), nullptr);
    // The hook answers 0 unless null_on_failure is set, and on 0 the heap ends the program, as the
    // next check shows.
    EXPECT_EQ(corvane::heap_hook(100), 0) << "outside alloc_checked a failure stops the program";
    EXPECT_EXIT(heap_get(0x8000), ::testing::ExitedWithCode(corvane::RTE_HEAP_OVERFLOW), "");
}

TEST_F(Memory, FailedRequestsNeverFreeCacheBuffers)
{
    acquire_cache_buffer(owners[0], 100);
    // Set by hand so that the failing heap_get returns null instead of ending the program, which
    // lets the test look at the buffer afterwards.
    corvane::null_on_failure = 1;
    EXPECT_EQ(heap_get(0xA0000), nullptr);
    corvane::null_on_failure = 0;
    EXPECT_NE(owners[0], nullptr);
}

// DOS's answer to a resize, and what it was asked.
struct DosResize {
    // Makes the handler set the carry flag, which is how DOS reports a failed call.
    bool refuse = false;
    int calls = 0;
    // For a resize, ES holds the segment of the block and BX the wanted size in paragraphs.
    uint16_t es = 0;
    uint16_t bx = 0;
};

// Replaces the machine's interrupt 21h with a handler that records function 4Ah and ignores the
// rest. The handler keeps a reference, so the struct must live as long as the interrupt may be
// called.
void install_dos(DosResize& dos)
{
    pc::set_vector(0x21, pc::register_handler("test.dos", [&dos](pc::Regs& r) {
        if (r.ah() != 0x4A)
            return;
        ++dos.calls;
        dos.es = r.es;
        dos.bx = r.bx;
        r.set_carry(dos.refuse);
    }));
}

TEST_F(Memory, CommandShellShrinksTheBlockToTheTopAndGrowsItBackToTheEnd)
{
    DosResize dos;
    install_dos(dos);
    acquire_cache_buffer(owners[0], 100);
    heap_get(0x21);
    pc::FarPtr top = heap_top();
    // The test needs a top inside a paragraph, otherwise the rounding up below would not be
    // exercised.
    ASSERT_NE(top.off, 0);

    ASSERT_TRUE(corvane::resize_program_block(top));
    EXPECT_EQ(dos.es, pc::PROGRAM_PSP_SEGMENT);
    EXPECT_EQ(dos.bx, top.seg + 1 - pc::PROGRAM_PSP_SEGMENT) << "a part paragraph counts whole";
    EXPECT_EQ(owners[0], nullptr) << "buffers of the block as it was are let go";
    EXPECT_EQ(heap_end(), (pc::FarPtr{0, 0xA000})) << "the end to grow back to stays";
    acquire_cache_buffer(owners[0], 100);
    EXPECT_EQ(owners[0], nullptr) << "no cache outside the shrunk block";

    dos.refuse = true;
    EXPECT_FALSE(corvane::resize_program_block(heap_end()));
    dos.refuse = false;
    EXPECT_FALSE(corvane::resize_program_block(pc::FarPtr{0, top.seg}));
    // The shrink and the refused attempt make two calls. The third request ended before the
    // interrupt.
    EXPECT_EQ(dos.calls, 2) << "a block below the heap top is not even asked for";

    ASSERT_TRUE(corvane::resize_program_block(heap_end()));
    EXPECT_EQ(dos.bx, 0xA000 - pc::PROGRAM_PSP_SEGMENT);
    // After growing back, start_memory is called again to open the cache area at the heap end, and
    // the next buffer then gets its usual place.
    corvane::start_memory();
    acquire_cache_buffer(owners[0], 100);
    EXPECT_EQ(segment(owners[0]), 0xA000 - 7);
}

// Uses the machine's own DOS instead of the recording handler, so shrinking must really release
// memory that another allocation can take.
TEST_F(Memory, TheMachinesDosShrinksAndRegrowsTheProgramBlock)
{
    heap_get(0x1234);
    ASSERT_NE(heap_top().off, 0);
    auto block_end = static_cast<uint16_t>(heap_top().seg + 1);
    ASSERT_TRUE(corvane::resize_program_block(heap_top()));
    // The freed memory is DOS's again: another program may be given it.
    pc::Regs r;
    // Function 48h asks DOS for 0x1000 paragraphs, or 64 KB, and returns the segment in AX.
    r.ax = 0x4800;
    r.bx = 0x1000;
    pc::int86(0x21, r);
    ASSERT_FALSE(r.carry());
    uint16_t other = r.ax;
    // DOS keeps a one-paragraph header in front of a block's memory, hence the 1 between the end
    // of one block and the start of the next.
    EXPECT_EQ(other, block_end + 1) << "the first free block follows the shrunk program block";
    EXPECT_FALSE(corvane::resize_program_block(heap_end())) << "DOS refuses while that block is held";
    r = {};
    // Function 49h gives the block in ES back to DOS, after which the program block can grow over
    // it.
    r.ax = 0x4900;
    r.es = other;
    pc::int86(0x21, r);
    ASSERT_FALSE(r.carry());
    EXPECT_TRUE(corvane::resize_program_block(heap_end()));
}

// 256 KB puts the heap end at segment 0x4000. A granted resize to 0x5000 has to move the end up,
// and the empty cache area with it.
TEST(MemoryBlock, GrowingPastTheHeapEndMovesTheEnd)
{
    pc::Machine machine(machine_config(256));
    corvane::init_heap();
    corvane::start_memory();
    DosResize dos;
    install_dos(dos);
    ASSERT_TRUE(corvane::resize_program_block(pc::FarPtr{0, 0x5000}));
    EXPECT_EQ(heap_end(), (pc::FarPtr{0, 0x5000}));
    EXPECT_EQ(cache_bottom, heap_end());
}

TEST(MemoryOnAFreshMachine, StartsItselfForTheNewHeap)
{
    {
        pc::Machine first(machine_config());
        corvane::init_heap();
        corvane::start_memory();
        void** owner = static_cast<void**>(heap_get(sizeof(void*)));
        acquire_cache_buffer(*owner, 1000);
    }
    // Neither init_heap nor start_memory is called for this machine. 512 KB ends at segment
    // 0x8000, so a cache_bottom left over from the first machine, near 0xA000, would give a wrong
    // address.
    pc::Machine second(machine_config(512));
    void** owner = static_cast<void**>(heap_get(sizeof(void*)));
    acquire_cache_buffer(*owner, 100);
    EXPECT_EQ(corvane::to_far(*owner), (pc::FarPtr{6, 0x8000 - 7}));
}

} // namespace
