// Turning lines of planar video memory, and the glyph rows of text cells,
// into 32-bit pixels: the display's sixteen colours in the forms the
// conversion looks them up in, portable loops, and on processors with AVX2
// ones that do 32 planar pixels or a cell's eight text pixels per step.
#pragma once

#include <array>
#include <cstdint>

#include "platform/vga_logic.h"

namespace pc {

// The sixteen colours of the picture as 0x00RRGGBB, also as pairs of pixels
// (the low nibble of the index is the left pixel) and split into blue,
// green and red bytes.
struct PixelPalette {
    std::array<uint32_t, 16> rgb{};
    std::array<uint64_t, 256> pairs{};
    std::array<uint8_t, 16> blue{}, green{}, red{};

    void set(const std::array<uint32_t, 16>& colours);
};

// Converts `bytes` consecutive memory addresses (eight pixels each) into
// `out`. `enable` keeps the colour planes whose bits are set (the attribute
// controller's colour plane enable).
void planar_to_xrgb(const PlaneBytes* memory, int bytes, uint32_t* out, const PixelPalette& palette,
                    uint8_t enable);

// The portable loop alone, for comparison with the wide one.
void planar_to_xrgb_portable(const PlaneBytes* memory, int bytes, uint32_t* out, const PixelPalette& palette,
                             uint8_t enable);

// One scan line of `cells` text cells: cell i's eight pixels are `fg[i]`
// where bit 7 - x of `bits[i]` is set, else `bg[i]` (0x00RRGGBB each).
void glyph_bits_to_xrgb(const uint8_t* bits, const uint32_t* fg, const uint32_t* bg, int cells, uint32_t* out);
void glyph_bits_to_xrgb_portable(const uint8_t* bits, const uint32_t* fg, const uint32_t* bg, int cells,
                                 uint32_t* out);

} // namespace pc
