/*
 * Checks what the BIOS of a freshly started machine shows to programs: its data area in low
 * memory, its interrupt vectors and two I/O ports. The fixture supplies the running machine, and
 * restart() starts it again with another configuration, so values are peeked only after it. Where
 * a fact can be had both from memory and through an interrupt, the two routes must agree.
 */
#include <gtest/gtest.h>

#include "platform/bios.h"
#include "platform/bios_data.h"
#include "platform/keyboard_bios.h"
#include "platform/pc.h"
#include "tests/support/machine_fixture.h"

namespace {

using namespace pc;

class BiosTest : public support::MachineFixture {};

TEST_F(BiosTest, EquipmentWordAndMemorySizeComeFromTheConfiguration)
{
    struct Case {
        AdapterKind adapter;
        int floppies;
        int memory_kb;
        uint16_t equipment;
    };
    // Bit 0 says that diskette drives exist, bits 6-7 hold their number less one and bits 4-5 the
    // start-up video mode. VGA with two drives gives 0x01 + 0x40 + 0x20 = 0x61; the monochrome
    // adapters have 0x30 in place of 0x20.
    const Case cases[] = {
        {AdapterKind::VGA, 2, 640, 0x0061},
        {AdapterKind::EGA, 1, 512, 0x0021},
        {AdapterKind::CGA, 0, 256, 0x0020},
        {AdapterKind::MDA, 1, 640, 0x0031},
        {AdapterKind::HERCULES, 2, 128, 0x0071},
    };
    for (const Case& c : cases) {
        MachineConfig config = support::test_config();
        config.adapter = c.adapter;
        config.floppy_drives = c.floppies;
        config.memory_kb = c.memory_kb;
        restart(config);
        SCOPED_TRACE(c.equipment);
        EXPECT_EQ(peek16(BDA_EQUIPMENT), c.equipment);
        // The single-drive rule tests exactly this mask.
        EXPECT_EQ((peek16(BDA_EQUIPMENT) & 0xC1) == 1, c.floppies == 1);
        EXPECT_EQ(peek16(BDA_MEMORY_KB), c.memory_kb);
        Regs r;
        int86(0x11, r);
        EXPECT_EQ(r.ax, c.equipment);
        int86(0x12, r);
        EXPECT_EQ(r.ax, c.memory_kb);
    }
}

TEST_F(BiosTest, PowerOnStateOfTheDataArea)
{
    EXPECT_EQ(peek16(BDA_KEY_BUFFER_HEAD), KEY_BUFFER_FIRST);
    EXPECT_EQ(peek16(BDA_KEY_BUFFER_TAIL), KEY_BUFFER_FIRST);
    EXPECT_EQ(peek32(BDA_TICK_COUNTER), 0u) << "a virtual clock starts at midnight";
    EXPECT_EQ(peek8(BDA_BREAK_FLAG), 0);
    EXPECT_EQ(peek8(LOW_SINGLE_DRIVE_LETTER), 0) << "a single drive starts as A:";
    EXPECT_EQ(peek8(BDA_SHIFT_FLAGS), 0);
}

TEST_F(BiosTest, BiosVectorsAreHandlersThatProgramsCanChain)
{
    for (uint8_t n : {0x08, 0x09, 0x11, 0x12, 0x16, 0x1A, 0x1B, 0x1C})
        EXPECT_TRUE(machine().is_handler(get_vector(n))) << int(n);
    // The default user-tick and break handlers are bare returns.
    for (uint8_t n : {0x1B, 0x1C}) {
        Regs r;
        r.ax = 0x1234;
        r.flags = 0x0001;
        int86(n, r);
        EXPECT_EQ(r.ax, 0x1234);
        EXPECT_EQ(r.flags, 0x0001);
        // 0xCF is the IRET opcode, so the byte at the vector's target also reads as a bare return.
        EXPECT_EQ(peek8(get_vector(n).linear()), 0xCF);
    }
}

TEST_F(BiosTest, SystemControlPortTogglesItsRefreshBit)
{
    // Reading flips bit 4, so two reads in a row must differ there.
    uint8_t a = in8(PORT_SYSTEM_CONTROL);
    uint8_t b = in8(PORT_SYSTEM_CONTROL);
    EXPECT_NE(a & 0x10, b & 0x10);
    out8(PORT_SYSTEM_CONTROL, 0x03);
    EXPECT_EQ(in8(PORT_SYSTEM_CONTROL) & 0x03, 0x03);
    out8(PORT_PIC_MASK, 0xB8);
    EXPECT_EQ(in8(PORT_PIC_MASK), 0xB8);
}

} // namespace
