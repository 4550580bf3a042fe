/*
 * Sets up the BIOS services of the emulated PC and answers them. The constructor fills the BIOS
 * data area, claims the board ports, points the interrupt vectors at handlers and finally builds
 * the keyboard service. The clock handlers then share their state through the data area in machine
 * memory, not through members: the timer interrupt advances the tick counter and raises the
 * midnight flag there, and the time-of-day service reads or sets the counter and clears the flag.
 * The interrupt mask and port 0x61 are kept in the object instead.
 */
#include "platform/bios.h"

#include "platform/bios_data.h"
#include "platform/interrupts.h"
#include "platform/keyboard_bios.h"
#include "platform/machine.h"

namespace pc {

namespace {

constexpr uint8_t SYSTEM_CONTROL_REFRESH = 0x10;

// Ticks since midnight of the clock's power-on moment, as a PC's BIOS reads
// them from its real-time clock.
uint32_t ticks_since_midnight(const DateTime& t)
{
    uint64_t seconds = uint64_t(t.hour) * 3600 + uint64_t(t.minute) * 60 + uint64_t(t.second);
    // Multiplying first keeps the fraction of a tick until the division, and needs 64 bits:
    // 01:00:00 is 3600 * 1193182 / 65536 = 65543 ticks.
    uint64_t ticks = seconds * PIT_HZ / PIT_CYCLES_PER_TICK;
    return static_cast<uint32_t>(ticks % TICKS_PER_DAY);
}

} // namespace

Bios::Bios(Machine& machine) : machine_(machine)
{
    fill_data_area();
    install_board_ports();
    machine_.set_vector(INT_TIMER, machine_.register_handler("bios.int08", [this](Regs& r) { int08(r); }));
    // int08 raises this interrupt on every tick, so the vector needs a handler even before a
    // program hooks it.
    machine_.set_vector(INT_USER_TICK, machine_.register_handler("bios.int1c", [](Regs&) {}));
    machine_.set_vector(INT_CTRL_BREAK, machine_.register_handler("bios.int1b", [](Regs&) {}));
    machine_.set_vector(INT_EQUIPMENT, machine_.register_handler("bios.int11", [](Regs& r) {
        r.ax = peek16(BDA_EQUIPMENT);
    }));
    machine_.set_vector(INT_MEMORY_SIZE, machine_.register_handler("bios.int12", [](Regs& r) {
        r.ax = peek16(BDA_MEMORY_KB);
    }));
    machine_.set_vector(INT_TIME_OF_DAY, machine_.register_handler("bios.int1a", [this](Regs& r) { int1a(r); }));
    keyboard_ = std::make_unique<KeyboardBios>(machine_);
}

Bios::~Bios() = default;

void Bios::fill_data_area()
{
    const MachineConfig& config = machine_.config();
    uint16_t equipment = 0;
    int drives = config.floppy_drives < 0 ? 0 : config.floppy_drives > 2 ? 2 : config.floppy_drives;
    // The drive count is stored less one, so bit 0 must tell one drive from none: two drives give
    // 0x41, one gives 0x01.
    if (drives > 0)
        equipment = static_cast<uint16_t>(EQUIP_DISKETTES | ((drives - 1) << EQUIP_DRIVES_SHIFT));
    bool mono = config.adapter == AdapterKind::MDA || config.adapter == AdapterKind::HERCULES;
    equipment = static_cast<uint16_t>(equipment | (mono ? EQUIP_DISPLAY_MONO : EQUIP_DISPLAY_COLOUR_80));
    poke16(BDA_EQUIPMENT, equipment);
    poke16(BDA_MEMORY_KB, static_cast<uint16_t>(config.memory_kb));
    poke32(BDA_TICK_COUNTER, ticks_since_midnight(machine_.clock().power_on()));
    poke8(BDA_MIDNIGHT_FLAG, 0);
    poke8(BDA_BREAK_FLAG, 0);
    // With a single diskette drive, DOS starts with it playing A:.
    poke8(LOW_SINGLE_DRIVE_LETTER, 0);
}

void Bios::install_board_ports()
{
    machine_.set_port_handler<&Bios::board_port_in, &Bios::board_port_out>(PORT_PIC_COMMAND, this);
    machine_.set_port_handler<&Bios::board_port_in, &Bios::board_port_out>(PORT_PIC_MASK, this);
    machine_.set_port_handler<&Bios::board_port_in, &Bios::board_port_out>(PORT_SYSTEM_CONTROL, this);
}

uint8_t Bios::board_port_in(uint16_t port)
{
    switch (port) {
    case PORT_PIC_MASK:
        return board_.pic_mask;
    case PORT_SYSTEM_CONTROL:
        // Speaker gate and data in bits 0-1; bit 4 flips with every read,
        // like the memory-refresh bit that delay loops watch.
        board_.refresh_toggle = !board_.refresh_toggle;
        // Bit 4 comes from the toggle, not from the last write: after writing 0x03, reads
        // alternate between 0x13 and 0x03.
        return static_cast<uint8_t>((board_.system_control & ~SYSTEM_CONTROL_REFRESH) |
                                    (board_.refresh_toggle ? SYSTEM_CONTROL_REFRESH : 0));
    default: // the PIC's command port
        return 0;
    }
}

void Bios::board_port_out(uint16_t port, uint8_t value)
{
    switch (port) {
    case PORT_PIC_MASK:
        board_.pic_mask = value;
        return;
    case PORT_SYSTEM_CONTROL:
        board_.system_control = value;
        return;
    default: // end of interrupt and the other PIC commands need no answer
        return;
    }
}

void Bios::int08(Regs&)
{
    uint32_t ticks = peek32(BDA_TICK_COUNTER) + 1;
    // The counter stays below TICKS_PER_DAY, and the flag records the wrap until int1a clears it.
    if (ticks >= TICKS_PER_DAY) {
        ticks = 0;
        poke8(BDA_MIDNIGHT_FLAG, 1);
    }
    poke32(BDA_TICK_COUNTER, ticks);
    // Stops at 0, since another decrement would wrap the byte to 255.
    if (uint8_t motor = peek8(BDA_DISKETTE_MOTOR_COUNT))
        poke8(BDA_DISKETTE_MOTOR_COUNT, static_cast<uint8_t>(motor - 1));
    // The user tick gets registers of its own, so nothing its handler leaves in them reaches the
    // interrupted caller's.
    Regs user;
    machine_.int86(INT_USER_TICK, user);
    machine_.out8(PORT_PIC_COMMAND, PIC_END_OF_INTERRUPT);
}

void Bios::int1a(Regs& r)
{
    switch (r.ah()) {
    case 0x00: {  // read the tick counter: CX:DX, AL the midnight flag (cleared)
        uint32_t ticks = peek32(BDA_TICK_COUNTER);
        r.cx = static_cast<uint16_t>(ticks >> 16);
        r.dx = static_cast<uint16_t>(ticks);
        r.set_al(peek8(BDA_MIDNIGHT_FLAG));
        // Clearing on read reports each midnight to one reader only.
        poke8(BDA_MIDNIGHT_FLAG, 0);
        break;
    }
    case 0x01:  // set the tick counter from CX:DX
        // The remainder keeps int08's range: setting 0x1800B0 stores 0.
        poke32(BDA_TICK_COUNTER, ((uint32_t(r.cx) << 16) | r.dx) % TICKS_PER_DAY);
        poke8(BDA_MIDNIGHT_FLAG, 0);
        break;
    default:
        break;
    }
}

} // namespace pc
