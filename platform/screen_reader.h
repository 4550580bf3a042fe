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

// The whole screen, read at once.
ScreenCells read_screen(Machine& machine);

// The screen kept between reads, for a host that shows it again and again:
// only the rows that changed picture lines cross are read anew.
class ScreenReader {
public:
    // With `changed_lines` (one flag per picture line since the last read),
    // the rows they touch; without, and whenever the mode, the font or the
    // display's start differ from the last read, all of it.
    const ScreenCells& read(Machine& machine, const std::vector<uint8_t>* changed_lines = nullptr);

    const ScreenCells& cells() const { return screen_; }
    // One flag per row: whether the last read may have changed its cells.
    const std::vector<uint8_t>& rows_changed() const { return rows_changed_; }

private:
    // A cell that reads as a glyph once a run of its lines is inverted, in
    // both readings: which one it gets depends on how many such cells there are.
    struct SeenThrough {
        int cell = 0;
        ScreenCell under_cursor;
        ScreenCell as_graphics;
    };
    struct Layout {
        bool text = true;
        int columns = 0, rows = 0, char_height = 0;
        uint32_t start = 0;
        bool operator==(const Layout&) const = default;
    };

    void read_row(Machine& machine, int row);

    ScreenCells screen_;
    Layout layout_;
    bool read_before_ = false;
    std::vector<uint8_t> rows_changed_;
    std::vector<std::vector<SeenThrough>> seen_through_;  // per row
};

} // namespace pc
