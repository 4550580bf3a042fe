#include "platform/interrupts.h"
#include "platform/keyboard.h"

#include "platform/keyboard_scan_codes.h"
#include "platform/machine.h"

namespace pc {

Keyboard::Keyboard(Machine& machine) : machine_(machine)
{
    machine_.set_port_handler<&Keyboard::read_port, nullptr>(PORT_KEYBOARD_DATA, this);
    machine_.set_port_handler<&Keyboard::read_port, nullptr>(PORT_KEYBOARD_STATUS, this);
}

Keyboard::~Keyboard() = default;

void Keyboard::host_key(uint16_t scan, bool down)
{
    uint8_t prefix = static_cast<uint8_t>(scan >> 8);
    uint8_t code = static_cast<uint8_t>(scan);
    if ((prefix != 0 && prefix != SCAN_PREFIX_E0) || code == 0 || (code & SCAN_BREAK_BIT))
        return;
    if (prefix == SCAN_PREFIX_E0)
        send(SCAN_PREFIX_E0);
    send(down ? code : static_cast<uint8_t>(code | SCAN_BREAK_BIT));
}

// Every byte is its own interrupt, as on the wire: the BIOS handler sees
// the prefix, returns, and sees the key next time.
void Keyboard::send(uint8_t byte)
{
    machine_.raise_irq([this, byte] { interrupt(byte); });
}

void Keyboard::interrupt(uint8_t byte)
{
    state_.data = byte;
    state_.output_full = true;
    Regs regs;
    machine_.int86(INT_KEYBOARD, regs);
}

uint8_t Keyboard::read_port(uint16_t port)
{
    switch (port) {
    case PORT_KEYBOARD_DATA:  // the last byte from the keyboard
        state_.output_full = false;
        return state_.data;
    case PORT_KEYBOARD_STATUS:  // bit 0 a byte waits, bit 2 self-test passed, bit 4 not inhibited
        return static_cast<uint8_t>(KBC_STATUS_SYSTEM | KBC_STATUS_UNLOCKED
                                    | (state_.output_full ? KBC_STATUS_OUTPUT_FULL : 0));
    default:
        return 0xFF;
    }
}

} // namespace pc
