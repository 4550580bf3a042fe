/*
 * Checks DOS memory allocation by walking the chain of control blocks in the machine's memory.
 * Tests boot a machine, and some then allocate, resize or free through INT 21h, with sizes in
 * paragraphs in BX and the block's segment in ES. The chain is read from memory itself, so a wrong
 * header shows even when the returned registers look right. The expected segments follow from one
 * rule: a header fills the single paragraph below its block.
 */
#include "platform/dos_errors.h"
#include "platform/dos_layout.h"
#include "platform/dos_memory.h"
#include "tests/platform/dos_fixture.h"

namespace dos_test {

class MemoryTest : public DosTest {
protected:
    struct Block {
        uint16_t segment;
        uint8_t signature;
        uint16_t owner;
        uint16_t size;
        bool operator==(const Block&) const = default;
    };

    std::vector<Block> chain()
    {
        std::vector<Block> blocks;
        uint16_t mcb = pc::FIRST_MCB_SEGMENT;
        // The limit ends the walk even if damaged sizes make the chain loop.
        for (int guard = 0; guard < 100; ++guard) {
            Block b{static_cast<uint16_t>(mcb + 1), pc::peek8(pc::linear(mcb, 0)), pc::peek16(pc::linear(mcb, 1)),
                    pc::peek16(pc::linear(mcb, 3))};
            blocks.push_back(b);
            // 'Z' marks the last block; a damaged signature stops the walk too, with that block
            // already in the list.
            if (b.signature != 'M')
                break;
            // From the header at 0x0600, size 0x0E leads to 0x060F, so the next block starts at
            // 0x0610.
            mcb = static_cast<uint16_t>(mcb + b.size + 1);
        }
        return blocks;
    }

    pc::Regs memory_call(uint16_t ax, uint16_t bx, uint16_t es = 0)
    {
        pc::Regs r;
        r.ax = ax;
        r.bx = bx;
        r.es = es;
        pc::int86(0x21, r);
        return r;
    }
};

TEST_F(MemoryTest, TheProgramOwnsEverythingFromItsPspUp)
{
    boot();
    const uint16_t psp = pc::PROGRAM_PSP_SEGMENT;
    const uint16_t end = pc::conventional_end_segment(640);
    std::vector<Block> expected = {
        {0x0601, 'M', 0x0008, 0x000E},                    // DOS's own data
        {pc::ENVIRONMENT_SEGMENT, 'M', psp, 0x0080},       // the environment
        {0x0691, 'M', 0x0000, 0x006E},                    // free, below the program
        {psp, 'Z', psp, static_cast<uint16_t>(end - psp)},
    };
    EXPECT_EQ(chain(), expected);
    EXPECT_EQ(pc::peek16(pc::linear(psp, 2)), end) << "memory top in the PSP";
    EXPECT_TRUE(machine_->dos().memory().is_intact());
}

TEST_F(MemoryTest, AllocateResizeAndFree)
{
    boot();
    const uint16_t psp = pc::PROGRAM_PSP_SEGMENT;
    // Everything above the PSP is the program's, so only the hole below is free.
    pc::Regs r = memory_call(0x4800, 0x10);
    ASSERT_FALSE(r.carry());
    EXPECT_EQ(r.ax, 0x0691);
    r = memory_call(0x4800, 0x1000);
    EXPECT_TRUE(r.carry());
    EXPECT_EQ(r.ax, pc::DOSERR_NOT_ENOUGH_MEMORY);
    // The allocation took 0x10 paragraphs and the remainder needs a header of its own, which
    // leaves 0x5D.
    EXPECT_EQ(r.bx, 0x006E - 0x0011) << "the largest block left";

    // The runtime shrinks its block to the heap top before running a shell.
    r = memory_call(0x4A00, 0x1100, psp);
    ASSERT_FALSE(r.carry());
    r = memory_call(0x4800, 0x1000);
    ASSERT_FALSE(r.carry());
    uint16_t block = r.ax;
    EXPECT_EQ(block, psp + 0x1100 + 1);

    r = memory_call(0x4A00, 0x9000, psp);
    EXPECT_TRUE(r.carry()) << "the block above is taken";
    EXPECT_EQ(r.ax, pc::DOSERR_NOT_ENOUGH_MEMORY);
    // BX reports the most the block could have, here its present size.
    EXPECT_EQ(r.bx, 0x1100);
    EXPECT_EQ(chain().back().owner, 0) << "a refused resize changes nothing";

    ASSERT_FALSE(memory_call(0x4900, 0, block).carry());
    uint16_t end = pc::conventional_end_segment(640);
    // Growing to the top must absorb two free blocks, the one just freed and the remainder above
    // it.
    r = memory_call(0x4A00, static_cast<uint16_t>(end - psp), psp);
    ASSERT_FALSE(r.carry()) << "grows back over the freed blocks";
    EXPECT_EQ(chain().back(), (Block{psp, 'Z', psp, static_cast<uint16_t>(end - psp)}));
    EXPECT_TRUE(machine_->dos().memory().is_intact());
}

TEST_F(MemoryTest, BadBlocksAndABrokenChain)
{
    boot();
    // 0x2345 lies inside the program's block, with no header below it.
    pc::Regs r = memory_call(0x4900, 0, 0x2345);
    EXPECT_TRUE(r.carry());
    EXPECT_EQ(r.ax, pc::DOSERR_INVALID_BLOCK);
    EXPECT_EQ(memory_call(0x4A00, 1, 0x2345).ax, pc::DOSERR_INVALID_BLOCK);

    pc::poke8(pc::linear(0x0690, 0), 'X');   // a program wrote over the free block's header
    r = memory_call(0x4800, 1);
    EXPECT_TRUE(r.carry());
    EXPECT_EQ(r.ax, pc::DOSERR_MCB_DESTROYED);
    // The damaged header comes before the program's block, so even a resize of that block fails.
    EXPECT_EQ(memory_call(0x4A00, 0x100, pc::PROGRAM_PSP_SEGMENT).ax, pc::DOSERR_MCB_DESTROYED);
}

TEST_F(MemoryTest, SmallerMachinesEndTheChainEarlier)
{
    config_.memory_kb = 256;
    boot();
    EXPECT_EQ(chain().back().size, pc::conventional_end_segment(256) - pc::PROGRAM_PSP_SEGMENT);
    // 256 KB is 0x4000 paragraphs of 16 bytes.
    EXPECT_EQ(pc::peek16(pc::linear(pc::PROGRAM_PSP_SEGMENT, 2)), 0x4000);
}

} // namespace dos_test
