// Turns the picture back into cells of (character, attribute): in text modes
// straight from the text buffer, in the 16-colour graphics modes by matching
// each 8 x char_height block against the ROM font in the block's colours.
// The terminal host, the headless dumps and the tests read the screen here.
#pragma once

#include <cstdint>
#include <vector>

namespace pc {

class Machine;

// How blocks that are not one glyph in two colours read:
// - A block of one colour c is a space, 0x20, with attribute c << 4 | c.
// - Two colours that match a glyph both ways (a glyph and its inverse, such
//   as 0xDC and 0xDF) take the glyph with fewer lit pixels, and on a tie the
//   higher colour index as the background.
// - The graphics driver's XOR cursor (colour 15 over a run of lines) is seen
//   through: the block reads as the cell under it when undoing the XOR on
//   some run of lines gives a glyph. The shortest such run wins, so a cursor
//   over more than half the cell reads as the cell in the cursor's colours.
// - Anything else is graphics: `graphics` is set, the attribute holds the
//   block's most frequent colour as background and the next as foreground,
//   and the character is a shade (0xB0, 0xB1 or 0xB2) by how much of the
//   block is not in its most frequent colour (up to a quarter, a half, more).
struct ScreenCell {
    uint8_t ch = 0;
    uint8_t attr = 0;
    bool graphics = false;

    bool operator==(const ScreenCell&) const = default;
};

struct ScreenCells {
    int columns = 0, rows = 0;
    // Graphics modes: the cell whose XOR cursor was seen through, else -1.
    int cursor_col = -1, cursor_row = -1;
    std::vector<ScreenCell> cells;

    // Cells outside the screen read as an empty cell.
    const ScreenCell& at(int col, int row) const;
};

inline constexpr uint8_t SCREEN_SHADE_LIGHT = 0xB0;
inline constexpr uint8_t SCREEN_SHADE_MEDIUM = 0xB1;
inline constexpr uint8_t SCREEN_SHADE_DARK = 0xB2;

ScreenCells read_screen(Machine& machine);

} // namespace pc
