// The BIOS side of the keyboard: the IRQ 1 handler on vector 0x09, which
// turns scan codes into shift flags and key codes in the BIOS key buffer,
// and the keyboard services of interrupt 0x16. All state lives in the
// BIOS data area, where programs and their hooks see it.
#pragma once

#include <cstdint>

#include "platform/regs.h"

namespace pc {

class Machine;

inline constexpr uint16_t KEY_BUFFER_FIRST = 0x1E;        // buffer offsets from segment 0x40
inline constexpr uint16_t KEY_BUFFER_LIMIT = 0x3E;

// Bits of 0x418 (keys held) and 0x496 (enhanced keyboard state).
inline constexpr uint8_t HELD_LEFT_CTRL = 0x01;
inline constexpr uint8_t HELD_LEFT_ALT = 0x02;
inline constexpr uint8_t HELD_SCROLL_LOCK = 0x10;
inline constexpr uint8_t HELD_NUM_LOCK = 0x20;
inline constexpr uint8_t HELD_CAPS_LOCK = 0x40;
inline constexpr uint8_t HELD_INSERT = 0x80;
inline constexpr uint8_t KBD3_E1_PREFIX = 0x01;
inline constexpr uint8_t KBD3_E0_PREFIX = 0x02;
inline constexpr uint8_t KBD3_RIGHT_CTRL = 0x04;
inline constexpr uint8_t KBD3_RIGHT_ALT = 0x08;
inline constexpr uint8_t KBD3_ENHANCED = 0x10;

inline constexpr uint8_t BREAK_FLAG_SET = 0x80;

class KeyboardBios {
public:
    explicit KeyboardBios(Machine& machine);
    KeyboardBios(const KeyboardBios&) = delete;
    KeyboardBios& operator=(const KeyboardBios&) = delete;

    // Appends a key code to the buffer; false (and nothing stored) when full.
    bool store_key(uint16_t code);

private:
    void int09(Regs& regs);
    void int16(Regs& regs);
    void process_scan_code(uint8_t byte);
    bool update_shift_state(uint8_t scan, bool extended, bool released);
    bool update_modifier(bool extended, bool released, uint8_t left_bit, uint8_t right_bit, uint8_t shift_bit);
    void toggle_lock(uint8_t lock_bit, uint8_t held_bit, bool released);
    void ctrl_break();
    bool take_key(uint16_t& code, bool remove);

    Machine& machine_;
};

} // namespace pc
