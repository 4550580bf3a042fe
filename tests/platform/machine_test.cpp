#include <gtest/gtest.h>

#include "platform/pc.h"

namespace {

TEST(Machine, VectorChainingReachesTheSavedHandler)
{
    pc::Machine machine;
    int calls = 0;
    pc::FarPtr first = pc::register_handler("test.first", [&](pc::Regs& r) { calls += 1; r.ax = 1; });
    pc::set_vector(0x60, first);
    pc::FarPtr saved = pc::get_vector(0x60);
    pc::FarPtr hook = pc::register_handler("test.hook", [&](pc::Regs& r) {
        calls += 10;
        pc::call_far(saved, r);
        r.ax = static_cast<uint16_t>(r.ax + 1);
    });
    pc::set_vector(0x60, hook);
    pc::Regs r;
    pc::int86(0x60, r);
    EXPECT_EQ(calls, 11);
    EXPECT_EQ(r.ax, 2);
    EXPECT_EQ(pc::peek8(hook.linear()), 0xCF) << "a handler's entry holds a real IRET";
}

TEST(Machine, IrqWaitsForSti)
{
    pc::Machine machine;
    int delivered = 0;
    pc::cli();
    machine.raise_irq([&] { ++delivered; });
    machine.interrupt_point();
    EXPECT_EQ(delivered, 0);
    pc::sti();
    machine.interrupt_point();
    EXPECT_EQ(delivered, 1);
}

TEST(Machine, NullVectorActsAsIret)
{
    pc::Machine machine;
    pc::set_vector(0x61, pc::FarPtr{});
    pc::Regs r;
    r.ax = 0x1234;
    pc::int86(0x61, r);
    EXPECT_EQ(r.ax, 0x1234);
    EXPECT_EQ(machine.null_calls(), 1u) << "the call is counted as the fault it would be";
    pc::set_vector(0x61, pc::FarPtr{0x0100, 0xF000});
    pc::int86(0x61, r);
    EXPECT_EQ(machine.null_calls(), 1u) << "an address without a routine is no null call";
}

} // namespace
