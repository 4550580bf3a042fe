// The keyboard and its controller: the host reports key presses and
// releases, the keyboard sends scan code set 1 bytes, and each byte raises
// IRQ 1 with the byte waiting at port 0x60 for the BIOS handler (vector 9).
#pragma once

#include <cstdint>

namespace pc {

class Machine;

inline constexpr uint16_t PORT_KEYBOARD_DATA = 0x60;
inline constexpr uint16_t PORT_KEYBOARD_STATUS = 0x64;
inline constexpr uint8_t KBC_STATUS_OUTPUT_FULL = 0x01;
inline constexpr uint8_t KBC_STATUS_SYSTEM = 0x04;
inline constexpr uint8_t KBC_STATUS_UNLOCKED = 0x10;

class Keyboard {
public:
    explicit Keyboard(Machine& machine);
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // A key went down (or, held, repeats) or up. `scan` is the make code,
    // with 0xE0 in the high byte for extended keys; anything else is ignored.
    void host_key(uint16_t scan, bool down);

    // The byte the controller holds for port 0x60.
    uint8_t data() const { return state_.data; }

private:
    struct State {
        uint8_t data = 0;
        bool output_full = false;
    };

    void send(uint8_t byte);
    void interrupt(uint8_t byte);
    uint8_t read_port(uint16_t port);

    Machine& machine_;
    State state_;
};

} // namespace pc
