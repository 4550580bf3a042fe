// Shows a cell that holds graphics rather than a character with one text
// character in the cell's two main colours: the quadrant block (2 × 2
// sub-cells) or the sextant (2 × 3) that best matches its pixels, or a
// shade when its two colours are mixed evenly.
#pragma once

#include <cstdint>
#include <string_view>

namespace hosts {

struct BlockGlyph {
    char32_t codepoint = U' ';
    uint8_t fg = 0;  // colour indexes, as in the pixels
    uint8_t bg = 0;

    bool operator==(const BlockGlyph&) const = default;
};

// The characters a terminal's font can be trusted with: the block
// elements and shades everywhere, the sextants of the legacy computing
// symbols only where fonts are not fixed to a few hundred glyphs.
enum class BlockSet { QUADRANTS, SEXTANTS };

// The Linux console's fonts have no sextants; other terminals draw them.
BlockSet block_set_for(std::string_view term);

// `pixels` holds colour indexes 0-15, `width` × `height` of them, rows
// `stride` bytes apart. `rgb` gives each index's colour, for folding any
// third colour into the nearer of the two main ones.
BlockGlyph block_glyph(const uint8_t* pixels, int width, int height, int stride, const uint32_t rgb[16],
                       BlockSet set = BlockSet::SEXTANTS);

} // namespace hosts
