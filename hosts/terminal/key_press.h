// A key press as a host learns it without separate make and break events
// (a terminal sends "Ctrl+Left", not four key transitions): the PC key and
// the shift keys held with it. `key_for_byte` types ASCII on a US layout.
#pragma once

#include <cstdint>

namespace hosts {

inline constexpr uint8_t KEYMOD_SHIFT = 0x01;
inline constexpr uint8_t KEYMOD_CTRL = 0x02;
inline constexpr uint8_t KEYMOD_ALT = 0x04;

struct KeyPress {
    uint16_t scan = 0;  // set 1 make code, 0xE0 in the high byte for grey keys
    uint8_t mods = 0;   // KEYMOD_ bits

    bool is_valid() const { return scan != 0; }
    bool operator==(const KeyPress&) const = default;
};

// The key (and shift state) that types byte `c` on a US keyboard: printable
// ASCII, Enter, Tab, Backspace, Esc, and the control bytes 0x00-0x1F as the
// Ctrl combinations that produce them. An invalid stroke for anything else.
KeyPress key_for_byte(unsigned char c);

} // namespace hosts
