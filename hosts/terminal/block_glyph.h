// Shows a cell that holds graphics rather than a character with one text
// character: the cell's pixels become a quadrant block (2 × 2 sub-cells),
// or a shade when its two colours are mixed evenly, in its two main colours.
#pragma once

#include <cstdint>

namespace hosts {

struct BlockGlyph {
    char32_t codepoint = U' ';
    uint8_t fg = 0;  // colour indexes, as in the pixels
    uint8_t bg = 0;

    bool operator==(const BlockGlyph&) const = default;
};

// `pixels` holds colour indexes 0-15, `width` × `height` of them, rows
// `stride` bytes apart. `rgb` gives each index's colour, for folding any
// third colour into the nearer of the two main ones.
BlockGlyph block_glyph(const uint8_t* pixels, int width, int height, int stride, const uint32_t rgb[16]);

} // namespace hosts
