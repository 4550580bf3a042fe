// The colour dialog's table of groups and items is larger than the memory
// reserve: with memory low it is refused whole instead of stopping the
// program when the heap gives out half-way.
#include <gtest/gtest.h>

#include "core/heap.h"
#include "core/memory.h"
#include "demo/demo_colors.h"
#include "dialogs/color_group.h"
#include "platform/machine.h"

namespace {

using namespace corvane;

class ColorGroupsLowMemory : public ::testing::Test {
protected:
    ColorGroupsLowMemory()
    {
        init_heap();
        start_memory();
    }
    ~ColorGroupsLowMemory() override { give_back_heap_ballast(); }

    pc::Machine machine{[] {
        pc::MachineConfig c;
        c.clock = pc::ClockKind::VIRTUAL;
        return c;
    }()};
};

TEST_F(ColorGroupsLowMemory, TheDemoTableIsRefusedAndLeavesNothingBehind)
{
    HeapCensus before = heap_census();
    take_heap_ballast((low_memory_size - 1u) * 16u);
    size_t ballast = heap_ballast_bytes();
    EXPECT_EQ(codemo::demo_color_groups(), nullptr);
    EXPECT_EQ(heap_census().used_bytes, before.used_bytes + ballast) << "every record made was freed again";
    give_back_heap_ballast();

    ColorGroup* groups = codemo::demo_color_groups();
    ASSERT_NE(groups, nullptr) << "with memory enough the table is built";
    EXPECT_EQ(color_group_count(groups), 7);
    free_color_groups(groups);
    EXPECT_EQ(heap_census().used_bytes, before.used_bytes);
}

TEST_F(ColorGroupsLowMemory, ARecordThatWouldLeaveMemoryLowFreesTheChainGiven)
{
    HeapCensus before = heap_census();
    ColorItem* chain = color_item("Normal", 2, color_item("Disabled", 3, nullptr));
    ASSERT_NE(chain, nullptr);
    // Room for a record, but taking it would leave memory low.
    take_heap_ballast(low_memory_size * 16u + 8u);
    EXPECT_FALSE(memory_is_low());
    EXPECT_EQ(color_group("Menus", nullptr, nullptr), nullptr);
    EXPECT_EQ(color_item("Shortcut", 4, chain), nullptr);
    give_back_heap_ballast();
    EXPECT_EQ(heap_census().used_bytes, before.used_bytes) << "the chain given was freed with the refused record";
}

} // namespace
