/*
 * Decides which BIOS video mode a request ends in. A constant table indexed by mode number gives
 * each mode a video segment and a bit set of adapters, and a requested mode is kept only if both
 * allow it. Otherwise the result depends on the adapter code alone.
 */
#include "graphics/mode_table.h"

#include "core/screen.h"
#include "graphics/adapter_detect.h"

namespace corvane {

namespace {
constexpr uint8_t COLOUR_ADAPTERS = 0x3C;  // CGA, EGA, VGA, MCGA
constexpr uint8_t MONO_ADAPTERS = 0x1B;    // MDA, mono graphics, EGA, VGA
constexpr uint8_t EGA_VGA = 0x18;
constexpr uint8_t VGA_MCGA = 0x30;
constexpr uint8_t VGA_ONLY = 0x10;
}

// A row's position is its mode number, so the empty rows 0x08 to 0x0C must stay for 0x0D to land
// on index 13.
const std::array<ModeInfo, MODE_TABLE_SIZE> mode_table = {{
    {40, 25, 16, 0, 0xB800, COLOUR_ADAPTERS},   // 0x00
    {40, 25, 16, 0, 0xB800, COLOUR_ADAPTERS},   // 0x01
    {80, 25, 16, 0, 0xB800, COLOUR_ADAPTERS},   // 0x02
    {80, 25, 16, 0, 0xB800, COLOUR_ADAPTERS},   // 0x03
    {320, 200, 4, 1, 0, COLOUR_ADAPTERS},       // 0x04
    {320, 200, 4, 1, 0, COLOUR_ADAPTERS},       // 0x05
    {640, 200, 2, 1, 0, COLOUR_ADAPTERS},       // 0x06
    {80, 25, 2, 0, 0xB000, MONO_ADAPTERS},      // 0x07
    {0, 0, 0, 1, 0, 0},                         // 0x08
    {0, 0, 0, 1, 0, 0},                         // 0x09
    {0, 0, 0, 1, 0, 0},                         // 0x0A
    {0, 0, 0, 1, 0, 0},                         // 0x0B
    {0, 0, 0, 1, 0, 0},                         // 0x0C
    {320, 200, 16, 1, 0, EGA_VGA},              // 0x0D
    {640, 200, 16, 1, 0, EGA_VGA},              // 0x0E
    {640, 350, 2, 1, 0, EGA_VGA},               // 0x0F
    {640, 350, 16, 1, 0xA000, EGA_VGA},         // 0x10
    {640, 480, 2, 1, 0, VGA_MCGA},              // 0x11
    {640, 480, 16, 1, 0xA000, VGA_ONLY},        // 0x12
    {320, 200, 256, 1, 0, VGA_MCGA},            // 0x13
}};

uint8_t resolve_mode(uint16_t mode, uint8_t adapter)
{
    uint8_t number = static_cast<uint8_t>(mode);
    // The bound on `adapter` keeps the shift below within the eight bits of the set.
    if (number < MODE_TABLE_SIZE && adapter < 8) {
        const ModeInfo& info = mode_table[number];
        // Both tests must pass: 0x12 on an EGA fails the first, 0x13 on a VGA the second, its
        // segment being 0.
        if ((info.adapters & (1u << adapter)) && info.segment != 0)
            return number;
    }
    switch (adapter) {
    case ADAPTER_MDA:
    case ADAPTER_MONO_GRAPHICS:
        return MODE_TEXT_MONO;
    case ADAPTER_EGA:
        return MODE_EGA_GRAPHICS;
    case ADAPTER_VGA:
        return MODE_VGA_GRAPHICS;
    default:
        return MODE_TEXT_COLOR80;
    }
}

} // namespace corvane
