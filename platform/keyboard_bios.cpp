#include "platform/interrupts.h"
#include "platform/keyboard_bios.h"

#include "platform/bios.h"
#include "platform/bios_data.h"
#include "platform/keyboard.h"
#include "platform/keyboard_layout.h"
#include "platform/keyboard_scan_codes.h"
#include "platform/machine.h"

namespace pc {

namespace {

uint16_t next_slot(uint16_t offset)
{
    offset = static_cast<uint16_t>(offset + 2);
    return offset >= KEY_BUFFER_LIMIT ? KEY_BUFFER_FIRST : offset;
}

bool valid_slot(uint16_t offset)
{
    return offset >= KEY_BUFFER_FIRST && offset < KEY_BUFFER_LIMIT && (offset & 1) == 0;
}

void set_bits(uint32_t addr, uint8_t bits, bool on)
{
    uint8_t value = peek8(addr);
    poke8(addr, static_cast<uint8_t>(on ? value | bits : value & ~bits));
}

} // namespace

KeyboardBios::KeyboardBios(Machine& machine) : machine_(machine)
{
    poke16(BDA_KEY_BUFFER_HEAD, KEY_BUFFER_FIRST);
    poke16(BDA_KEY_BUFFER_TAIL, KEY_BUFFER_FIRST);
    poke16(BDA_KEY_BUFFER_START, KEY_BUFFER_FIRST);
    poke16(BDA_KEY_BUFFER_LIMIT, KEY_BUFFER_LIMIT);
    poke8(BDA_KEYBOARD_FLAGS_3, KBD3_ENHANCED);
    machine_.set_vector(INT_KEYBOARD, machine_.register_handler("bios.int09", [this](Regs& r) { int09(r); }));
    machine_.set_vector(INT_KEYBOARD_SERVICES,
                        machine_.register_handler("bios.int16", [this](Regs& r) { int16(r); }));
}

bool KeyboardBios::store_key(uint16_t code)
{
    uint16_t tail = peek16(BDA_KEY_BUFFER_TAIL);
    uint16_t head = peek16(BDA_KEY_BUFFER_HEAD);
    if (!valid_slot(tail) || !valid_slot(head)) {
        // A program scribbled over the pointers: start again with an empty buffer.
        head = tail = KEY_BUFFER_FIRST;
        poke16(BDA_KEY_BUFFER_HEAD, head);
    }
    uint16_t next = next_slot(tail);
    if (next == head)
        return false;
    poke16(BDA_BASE + tail, code);
    poke16(BDA_KEY_BUFFER_TAIL, next);
    return true;
}

bool KeyboardBios::take_key(uint16_t& code, bool remove)
{
    uint16_t head = peek16(BDA_KEY_BUFFER_HEAD);
    uint16_t tail = peek16(BDA_KEY_BUFFER_TAIL);
    if (!valid_slot(head) || !valid_slot(tail)) {
        poke16(BDA_KEY_BUFFER_HEAD, KEY_BUFFER_FIRST);
        poke16(BDA_KEY_BUFFER_TAIL, KEY_BUFFER_FIRST);
        return false;
    }
    if (head == tail)
        return false;
    code = peek16(BDA_BASE + head);
    if (remove)
        poke16(BDA_KEY_BUFFER_HEAD, next_slot(head));
    return true;
}

void KeyboardBios::int09(Regs&)
{
    process_scan_code(machine_.in8(PORT_KEYBOARD_DATA));
    machine_.out8(PORT_PIC_COMMAND, PIC_END_OF_INTERRUPT);
}

void KeyboardBios::process_scan_code(uint8_t byte)
{
    uint8_t state = peek8(BDA_KEYBOARD_FLAGS_3);
    if (byte == SCAN_PREFIX_E0) {
        poke8(BDA_KEYBOARD_FLAGS_3, static_cast<uint8_t>(state | KBD3_E0_PREFIX));
        return;
    }
    if (byte == SCAN_PREFIX_E1) {
        poke8(BDA_KEYBOARD_FLAGS_3, static_cast<uint8_t>(state | KBD3_E1_PREFIX));
        return;
    }
    bool extended = state & KBD3_E0_PREFIX;
    poke8(BDA_KEYBOARD_FLAGS_3, static_cast<uint8_t>(state & ~KBD3_E0_PREFIX));
    bool released = byte & SCAN_BREAK_BIT;
    uint8_t scan = static_cast<uint8_t>(byte & ~SCAN_BREAK_BIT);

    // Pause sends E1 1D 45 E1 9D C5; the whole sequence only pauses a real
    // machine, so it is swallowed here.
    if (state & KBD3_E1_PREFIX) {
        if (scan == SCAN_NUM_LOCK)
            set_bits(BDA_KEYBOARD_FLAGS_3, KBD3_E1_PREFIX, false);
        return;
    }
    if (update_shift_state(scan, extended, released) || released)
        return;

    uint8_t flags = peek8(BDA_SHIFT_FLAGS);
    bool break_key = (extended && scan == (SCAN_BREAK & 0xFF))
        || (!extended && scan == SCAN_SCROLL_LOCK && (flags & SHIFT_CTRL));
    if (break_key) {
        ctrl_break();
        return;
    }
    if (!extended && scan == SCAN_SCROLL_LOCK) {
        toggle_lock(SHIFT_SCROLL_LOCK, HELD_SCROLL_LOCK, false);
        return;
    }
    if ((flags & SHIFT_ALT) && !extended && keypad_digit(scan) >= 0) {
        poke8(BDA_ALT_KEYPAD, static_cast<uint8_t>(peek8(BDA_ALT_KEYPAD) * 10 + keypad_digit(scan)));
        return;
    }
    uint16_t code = bios_key_code(scan, extended, flags);
    // Ins toggles the insert state when it is stored as Ins (not as the
    // digit 0, nor with Ctrl); a held key repeats but toggles only once.
    if (code == 0x5200) {
        if (!(peek8(BDA_SHIFT_FLAGS_2) & HELD_INSERT))
            set_bits(BDA_SHIFT_FLAGS, SHIFT_INSERT, !(flags & SHIFT_INSERT));
        set_bits(BDA_SHIFT_FLAGS_2, HELD_INSERT, true);
    }
    if (code != 0)
        store_key(code);
}

// Keeps the shift and lock flags; true when the key was one of them.
bool KeyboardBios::update_shift_state(uint8_t scan, bool extended, bool released)
{
    switch (scan) {
    case SCAN_LEFT_SHIFT:
    case SCAN_RIGHT_SHIFT:
        // Extended shifts are the keyboard's fake shifts around grey keys.
        if (!extended)
            set_bits(BDA_SHIFT_FLAGS, scan == SCAN_LEFT_SHIFT ? SHIFT_LEFT_SHIFT : SHIFT_RIGHT_SHIFT, !released);
        return true;
    case SCAN_CTRL:
        update_modifier(extended, released, HELD_LEFT_CTRL, KBD3_RIGHT_CTRL, SHIFT_CTRL);
        return true;
    case SCAN_ALT: {
        // Letting go of Alt delivers a character entered on the keypad.
        uint8_t entered = peek8(BDA_ALT_KEYPAD);
        if (!update_modifier(extended, released, HELD_LEFT_ALT, KBD3_RIGHT_ALT, SHIFT_ALT) && entered != 0) {
            store_key(entered);
            poke8(BDA_ALT_KEYPAD, 0);
        }
        return true;
    }
    case SCAN_CAPS_LOCK:
        toggle_lock(SHIFT_CAPS_LOCK, HELD_CAPS_LOCK, released);
        return true;
    case SCAN_NUM_LOCK:
        if (extended)
            return false;
        toggle_lock(SHIFT_NUM_LOCK, HELD_NUM_LOCK, released);
        return true;
    case SCAN_SCROLL_LOCK:
        if (released)
            set_bits(BDA_SHIFT_FLAGS_2, HELD_SCROLL_LOCK, false);
        return released;
    case SCAN_KEYPAD_0:
        if (released)
            set_bits(BDA_SHIFT_FLAGS_2, HELD_INSERT, false);
        return false;
    default:
        return false;
    }
}

// Ctrl and Alt: the left key is kept in 0x418, the right one in 0x496, and
// the shift flag is on while either is down. Returns whether it is.
bool KeyboardBios::update_modifier(bool extended, bool released, uint8_t left_bit, uint8_t right_bit,
                                   uint8_t shift_bit)
{
    uint32_t where = extended ? BDA_KEYBOARD_FLAGS_3 : BDA_SHIFT_FLAGS_2;
    set_bits(where, extended ? right_bit : left_bit, !released);
    bool down = (peek8(BDA_SHIFT_FLAGS_2) & left_bit) || (peek8(BDA_KEYBOARD_FLAGS_3) & right_bit);
    set_bits(BDA_SHIFT_FLAGS, shift_bit, down);
    return down;
}

void KeyboardBios::toggle_lock(uint8_t lock_bit, uint8_t held_bit, bool released)
{
    if (released) {
        set_bits(BDA_SHIFT_FLAGS_2, held_bit, false);
        return;
    }
    if (!(peek8(BDA_SHIFT_FLAGS_2) & held_bit))
        set_bits(BDA_SHIFT_FLAGS, lock_bit, !(peek8(BDA_SHIFT_FLAGS) & lock_bit));
    set_bits(BDA_SHIFT_FLAGS_2, held_bit, true);
}

void KeyboardBios::ctrl_break()
{
    poke16(BDA_KEY_BUFFER_HEAD, KEY_BUFFER_FIRST);
    poke16(BDA_KEY_BUFFER_TAIL, KEY_BUFFER_FIRST);
    poke8(BDA_BREAK_FLAG, static_cast<uint8_t>(peek8(BDA_BREAK_FLAG) | BREAK_FLAG_SET));
    Regs regs;
    machine_.int86(INT_CTRL_BREAK, regs);
}

void KeyboardBios::int16(Regs& r)
{
    // Like the real BIOS, the services run with interrupts enabled, so the
    // keys that a waiting caller wants can arrive.
    machine_.sti();
    uint16_t code = 0;
    switch (r.ah()) {
    case 0x00:  // wait for a key and read it
    case 0x10:  // the same, enhanced keyboard
        while (!take_key(code, true))
            machine_.idle();
        r.ax = code;
        break;
    case 0x01:  // is a key waiting? zero flag clear and the key in AX, left in the buffer
    case 0x11:
        if (take_key(code, false)) {
            r.ax = code;
            r.set_zero(false);
        } else {
            // The answer is the buffer as it was when asked; whatever
            // arrives while the machine idles is for the next question.
            r.set_zero(true);
            machine_.idle();
        }
        break;
    case 0x02:  // shift flags
        r.set_al(peek8(BDA_SHIFT_FLAGS));
        break;
    case 0x05:  // store the key code in CX; AL 1 when the buffer is full
        r.set_al(store_key(r.cx) ? 0 : 1);
        break;
    case 0x12: {  // extended shift flags: AH keys held
        uint8_t held = peek8(BDA_SHIFT_FLAGS_2);
        uint8_t state = peek8(BDA_KEYBOARD_FLAGS_3);
        r.set_al(peek8(BDA_SHIFT_FLAGS));
        r.set_ah(static_cast<uint8_t>((held & HELD_LEFT_CTRL) | (held & HELD_LEFT_ALT)
                                      | ((state & KBD3_RIGHT_CTRL) ? 0x04 : 0)
                                      | ((state & KBD3_RIGHT_ALT) ? 0x08 : 0) | (held & 0xF0)));
        break;
    }
    default:
        break;
    }
}

} // namespace pc
