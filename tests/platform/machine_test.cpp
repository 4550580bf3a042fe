/*
 * Checks the core of the emulated PC: interrupt vectors, deferred hardware interrupts and I/O
 * ports. Each test builds its own Machine first, because the free functions in pc take no machine
 * argument yet act on its state. Handlers are callables registered under a far address, which
 * vectors and far calls then lead back to.
 */
#include <gtest/gtest.h>

#include "platform/pc.h"

namespace {

TEST(Machine, VectorChainingReachesTheSavedHandler)
{
    pc::Machine machine;
    int calls = 0;
    pc::FarPtr first = pc::register_handler("test.first", [&](pc::Regs& r) { calls += 1; r.ax = 1; });
    pc::set_vector(0x60, first);
    // Saved before the hook replaces it. The hook adds 10 to calls and the first handler adds 1,
    // giving 11; AX is set to 1 by the first and raised to 2 after the chained call returns.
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
    // Queues the routine without running it; it stays pending through the interrupt point below
    // while interrupts are off.
    machine.raise_irq([&] { ++delivered; });
    machine.interrupt_point();
    EXPECT_EQ(delivered, 0);
    pc::sti();
    machine.interrupt_point();
    EXPECT_EQ(delivered, 1);
}

// A device that claims two ports: reads answer from its register, writes
// land in it, and a port claimed for one direction ignores the other.
struct LatchDevice {
    uint8_t reg[2] = {0x11, 0x22};
    int reads = 0;
    uint8_t read(uint16_t port)
    {
        ++reads;
        // The lowest port bit picks the register: 0x300 uses reg[0] and 0x301 uses reg[1].
        return reg[port & 1];
    }
    void write(uint16_t port, uint8_t value) { reg[port & 1] = value; }
};

TEST(Machine, PortsAnswerThroughTheDeviceThatClaimedThem)
{
    pc::Machine machine;
    LatchDevice device;
    machine.set_port_handler<&LatchDevice::read, &LatchDevice::write>(0x300, &device);
    machine.set_port_handler<&LatchDevice::read, nullptr>(0x301, &device);
    EXPECT_EQ(pc::in8(0x300), 0x11);
    // 0x301 | 0xFC00 is 0xFF01, whose low ten bits are again 0x301.
    EXPECT_EQ(pc::in8(0x301 | 0xFC00), 0x22) << "ten address bits decode";
    pc::out8(0x300, 0x5A);
    pc::out16(0x300, 0x7733);
    EXPECT_EQ(device.reg[0], 0x33) << "the low byte of a 16-bit OUT goes to the port";
    EXPECT_EQ(device.reg[1], 0x22) << "the high byte to the next one, which ignores writes";
    // Two of the reads so far reached the device; the writes did not count.
    EXPECT_EQ(device.reads, 2);
    EXPECT_EQ(pc::in8(0x302), 0xFF) << "an unclaimed port";
    machine.clear_port_handler(0x300);
    EXPECT_EQ(pc::in8(0x300), 0xFF);
}

// Port accesses are interrupt points only while interrupts are enabled;
// what arrived meanwhile runs at the first point after STI.
TEST(Machine, PortAccessesDeliverWithInterruptsEnabled)
{
    pc::Machine machine;
    int delivered = 0;
    pc::cli();
    machine.raise_irq([&] { ++delivered; });
    pc::out8(0x80, 0);
    (void)pc::in8(0x80);
    EXPECT_EQ(delivered, 0);
    pc::sti();
    pc::out16(0x80, 0);
    EXPECT_EQ(delivered, 1);
    // Interrupts are still enabled, so the next port read alone is enough to deliver this one.
    machine.raise_irq([&] { ++delivered; });
    (void)pc::in8(0x80);
    EXPECT_EQ(delivered, 2);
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
    // Not null, but no handler was registered at this address, so the call returns without raising
    // the count.
    pc::set_vector(0x61, pc::FarPtr{0x0100, 0xF000});
    pc::int86(0x61, r);
    EXPECT_EQ(machine.null_calls(), 1u) << "an address without a routine is no null call";
}

} // namespace
