// The CRT controller of the display adapter (a 6845 on CGA, MDA and
// Hercules cards, the EGA's and VGA's own), and its input status register,
// whose retrace bits move a little on every read so that polling loops end.
#pragma once

#include <array>
#include <cstdint>

#include "platform/config.h"
#include "platform/vga_registers.h"

namespace pc {

class Crtc {
public:
    explicit Crtc(AdapterKind adapter);

    // The index/data port pair.
    uint8_t read_index() const;
    void write_index(uint8_t value) { index_ = value; }
    uint8_t read_data() const;
    void write_data(uint8_t value);

    // Input status 1 (0x3DA, or 0x3BA on monochrome cards). A frame lasts
    // STATUS_FRAME_READS reads; the first STATUS_RETRACE_READS of them are
    // the vertical retrace, and the display-off bit toggles on every read.
    uint8_t read_status();

    // Direct register access for the BIOS and the display.
    uint8_t reg(uint8_t index) const { return index < CRTC_REGISTER_COUNT ? regs_[index] : 0; }
    void set_reg(uint8_t index, uint8_t value);

    uint16_t start_address() const { return static_cast<uint16_t>(regs_[CRTC_START_HIGH] << 8 | regs_[CRTC_START_LOW]); }
    uint16_t cursor_location() const
    {
        return static_cast<uint16_t>(regs_[CRTC_CURSOR_HIGH] << 8 | regs_[CRTC_CURSOR_LOW]);
    }
    uint8_t cursor_start() const { return regs_[CRTC_CURSOR_START]; }
    uint8_t cursor_end() const { return regs_[CRTC_CURSOR_END]; }

    static constexpr unsigned STATUS_FRAME_READS = 16;
    static constexpr unsigned STATUS_RETRACE_READS = 2;

private:
    bool readable(uint8_t index) const;

    AdapterKind adapter_;
    uint8_t index_ = 0;
    std::array<uint8_t, CRTC_REGISTER_COUNT> regs_{};
    unsigned status_reads_ = 0;
};

} // namespace pc
