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
    // Bit n moves to bit 8n; the multiply fills its byte.
    uint32_t bits = uint32_t(nibble & 1) | uint32_t(nibble & 2) << 7 | uint32_t(nibble & 4) << 14 |
                    uint32_t(nibble & 8) << 21;
    return bits * 0xFFu;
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

// The same state with its per-plane bits already spread over the four
// planes, as the hardware keeps it: a write then costs a few word operations.
struct SpreadWriteState {
    uint32_t write_mode = 0;
    uint32_t rotate = 0;
    uint32_t function = GC_FUNCTION_REPLACE;
    PlaneBytes set_reset = 0;
    PlaneBytes enable_set_reset = 0;
    PlaneBytes mask_planes = 0xFFFFFFFFu;  // the bit mask in every plane
};

constexpr SpreadWriteState spread(const WriteState& s)
{
    return SpreadWriteState{s.write_mode, s.rotate, s.function, expand_nibble(s.set_reset),
                            expand_nibble(s.enable_set_reset), replicate(s.bit_mask)};
}

// The four planes' new bytes for a CPU write of `value`; the sequencer's map
// mask then decides which planes take them.
constexpr PlaneBytes write_planes(const SpreadWriteState& s, uint8_t value, PlaneBytes latches)
{
    PlaneBytes mask = s.mask_planes;
    PlaneBytes data;
    switch (s.write_mode) {
    case 1:
        // The latches go back unchanged: a planar copy.
        return latches;
    case 2:
        data = expand_nibble(value & 0x0F);
        break;
    case 3:
        // The rotated value ANDed with the bit mask is the mask; set/reset the colour.
        mask = replicate(rotate_right(value, s.rotate)) & s.mask_planes;
        data = s.set_reset;
        break;
    default:
        data = (s.set_reset & s.enable_set_reset) | (replicate(rotate_right(value, s.rotate)) & ~s.enable_set_reset);
        break;
    }
    data = apply_function(data, latches, s.function);
    return (data & mask) | (latches & ~mask);
}

constexpr PlaneBytes write_planes(const WriteState& s, uint8_t value, PlaneBytes latches)
{
    return write_planes(spread(s), value, latches);
}

// Read mode 1: a bit is set where the pixel's colour, over the planes that
// colour don't care selects, equals the colour compare value. Both values
// come spread over the planes.
constexpr uint8_t read_compare_planes(PlaneBytes latches, PlaneBytes compare_planes, PlaneBytes dont_care_planes)
{
    PlaneBytes diff = (latches ^ compare_planes) & dont_care_planes;
    diff |= diff >> 16;
    diff |= diff >> 8;
    return static_cast<uint8_t>(~diff);
}

constexpr uint8_t read_compare(PlaneBytes latches, uint8_t colour_compare, uint8_t dont_care)
{
    return read_compare_planes(latches, expand_nibble(colour_compare & 0x0F), expand_nibble(dont_care & 0x0F));
}

// Read mode 0 returns the plane that the read map select names.
constexpr uint8_t read_plane(PlaneBytes latches, uint8_t read_map) { return plane_byte(latches, read_map & 3); }

} // namespace pc
