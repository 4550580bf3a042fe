// The system BIOS: fills the BIOS data area at power-on from the machine's
// configuration, owns the timer, equipment, memory-size, time-of-day and
// keyboard services, and the system board's ports (PIC, port 0x61).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/regs.h"

namespace pc {

class Machine;
class KeyboardBios;

inline constexpr uint16_t EQUIP_DISKETTES = 0x0001;
inline constexpr uint16_t EQUIP_DISPLAY_MASK = 0x0030;
inline constexpr uint16_t EQUIP_DISPLAY_COLOUR_80 = 0x0020;
inline constexpr uint16_t EQUIP_DISPLAY_MONO = 0x0030;
inline constexpr int EQUIP_DRIVES_SHIFT = 6;

inline constexpr uint16_t PORT_PIC_COMMAND = 0x20;
inline constexpr uint8_t PIC_END_OF_INTERRUPT = 0x20;   // the command that ends an IRQ
inline constexpr uint16_t PORT_PIC_MASK = 0x21;
inline constexpr uint16_t PORT_SYSTEM_CONTROL = 0x61;

class Bios {
public:
    explicit Bios(Machine& machine);
    ~Bios();
    Bios(const Bios&) = delete;
    Bios& operator=(const Bios&) = delete;

    KeyboardBios& keyboard() { return *keyboard_; }

private:
    struct BoardState {
        uint8_t pic_mask = 0;
        uint8_t system_control = 0;
        bool refresh_toggle = false;
    };

    void fill_data_area();
    void install_board_ports();
    uint8_t board_port_in(uint16_t port);
    void board_port_out(uint16_t port, uint8_t value);
    void int08(Regs& regs);
    void int1a(Regs& regs);

    Machine& machine_;
    BoardState board_;
    std::unique_ptr<KeyboardBios> keyboard_;
};

} // namespace pc
