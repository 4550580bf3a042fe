// The EGA/VGA pixel logic as pure functions: rotate, set/reset, the ALU
// functions, the four write modes, the two read modes and the bit mask.
// Plane values travel packed in one 32-bit word, plane n in byte n.
#pragma once

#include <cstdint>

#include "platform/vga_registers.h"

namespace pc {

// One byte in each of the four planes.
using PlaneBytes = uint32_t;

constexpr uint8_t plane_byte(PlaneBytes v, int plane) { return static_cast<uint8_t>(v >> (plane * 8)); }

constexpr PlaneBytes replicate(uint8_t v) { return uint32_t(v) * 0x01010101u; }

// 0xFF in every plane whose bit is set in `nibble`, 0 elsewhere.
constexpr PlaneBytes expand_nibble(uint8_t nibble)
{
    return ((nibble & 1) ? 0x000000FFu : 0) | ((nibble & 2) ? 0x0000FF00u : 0) | ((nibble & 4) ? 0x00FF0000u : 0) |
           ((nibble & 8) ? 0xFF000000u : 0);
}

constexpr uint8_t rotate_right(uint8_t v, unsigned count)
{
    count &= 7;
    return static_cast<uint8_t>((v >> count) | (v << ((8 - count) & 7)));
}

// The ALU: combine the data with the latches (function select, bits 3-4 of
// the data rotate register).
constexpr PlaneBytes apply_function(PlaneBytes data, PlaneBytes latches, unsigned function)
{
    switch (function & 3) {
    case GC_FUNCTION_AND:
        return data & latches;
    case GC_FUNCTION_OR:
        return data | latches;
    case GC_FUNCTION_XOR:
        return data ^ latches;
    default:
        return data;
    }
}

// What a CPU write computes, given the graphics controller's registers.
struct WriteState {
    uint8_t write_mode = 0;
    uint8_t rotate = 0;
    uint8_t function = GC_FUNCTION_REPLACE;
    uint8_t set_reset = 0;
    uint8_t enable_set_reset = 0;
    uint8_t bit_mask = 0xFF;
};

constexpr WriteState write_state_from(const uint8_t* gc)
{
    WriteState s;
    s.write_mode = gc[GC_MODE] & 3;
    s.rotate = gc[GC_DATA_ROTATE] & 7;
    s.function = (gc[GC_DATA_ROTATE] >> 3) & 3;
    s.set_reset = gc[GC_SET_RESET] & 0x0F;
    s.enable_set_reset = gc[GC_ENABLE_SET_RESET] & 0x0F;
    s.bit_mask = gc[GC_BIT_MASK];
    return s;
}

// The four planes' new bytes for a CPU write of `value`; the sequencer's map
// mask then decides which planes take them.
constexpr PlaneBytes write_planes(const WriteState& s, uint8_t value, PlaneBytes latches)
{
    PlaneBytes mask = replicate(s.bit_mask);
    switch (s.write_mode) {
    case 1:
        // The latches go back unchanged: a planar copy.
        return latches;
    case 2: {
        PlaneBytes data = apply_function(expand_nibble(value & 0x0F), latches, s.function);
        return (data & mask) | (latches & ~mask);
    }
    case 3: {
        // The rotated value ANDed with the bit mask is the mask; set/reset the colour.
        mask = replicate(static_cast<uint8_t>(rotate_right(value, s.rotate) & s.bit_mask));
        PlaneBytes data = apply_function(expand_nibble(s.set_reset), latches, s.function);
        return (data & mask) | (latches & ~mask);
    }
    default: {
        PlaneBytes enabled = expand_nibble(s.enable_set_reset);
        PlaneBytes data = (expand_nibble(s.set_reset) & enabled) | (replicate(rotate_right(value, s.rotate)) & ~enabled);
        data = apply_function(data, latches, s.function);
        return (data & mask) | (latches & ~mask);
    }
    }
}

// Read mode 1: a bit is set where the pixel's colour, over the planes that
// colour don't care selects, equals the colour compare value.
constexpr uint8_t read_compare(PlaneBytes latches, uint8_t colour_compare, uint8_t dont_care)
{
    PlaneBytes diff = (latches ^ expand_nibble(colour_compare & 0x0F)) & expand_nibble(dont_care & 0x0F);
    uint8_t any = static_cast<uint8_t>(plane_byte(diff, 0) | plane_byte(diff, 1) | plane_byte(diff, 2) |
                                       plane_byte(diff, 3));
    return static_cast<uint8_t>(~any);
}

// Read mode 0 returns the plane that the read map select names.
constexpr uint8_t read_plane(PlaneBytes latches, uint8_t read_map) { return plane_byte(latches, read_map & 3); }

} // namespace pc
