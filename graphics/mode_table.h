// What the driver knows of every BIOS video mode 0x00-0x13: its size, its
// video segment (0 where the driver cannot use it) and the adapters that
// offer it; and the choice of the mode a request ends in.
#pragma once

#include <array>
#include <cstdint>

namespace corvane {

struct ModeInfo {
    uint16_t width;    // columns in text modes, pixels in graphics modes
    uint16_t height;   // rows or pixels
    uint16_t colours;  // descriptive only
    uint8_t graphics;  // 1 for a graphics mode
    uint16_t segment;  // video memory; 0: not supported by the driver
    uint8_t adapters;  // bit n: adapter code n may use the mode
};

inline constexpr int MODE_TABLE_SIZE = 0x14;
extern const std::array<ModeInfo, MODE_TABLE_SIZE> mode_table;

// The mode that a request for `mode` gives on `adapter`: the request itself
// when the driver supports it there, else the adapter's own best mode.
// Only the low byte of `mode` counts; MODE_AUTO always takes the fallback.
uint8_t resolve_mode(uint16_t mode, uint8_t adapter);

} // namespace corvane
