// What the terminal shows, cell by cell, and what it should show next:
// `render` appends the cursor moves, SGR colour changes and UTF-8 text that
// turn the one into the other, touching only the cells that changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hosts {

// How colours are sent: the sixteen standard colours (whatever the
// terminal's theme makes of them), the 256-colour palette's fixed colour
// cube and grey ramp, or 24-bit colour.
enum class ColourDepth { ANSI16, PALETTE256, TRUECOLOUR };

// What a terminal can show, from the TERM and COLORTERM it gives us:
// true colour when COLORTERM says so or TERM is a "-direct" type, the
// 256-colour palette when TERM names it, the sixteen colours otherwise.
ColourDepth colour_depth_for(std::string_view term, std::string_view colorterm);

// A foreground nobody sees: blank cells take whatever the pen holds.
inline constexpr uint32_t COLOUR_UNSEEN = 0xFF000000;

struct TermCell {
    char32_t codepoint = U' ';
    uint32_t fg = 0xAAAAAA;  // 0xRRGGBB
    uint32_t bg = 0x000000;

    bool operator==(const TermCell&) const = default;
};

// The nearest of the sixteen PC colours to `rgb`, as a PC colour index
// (0 black, 1 blue, ... 14 yellow, 15 white).
int nearest_pc_colour(uint32_t rgb);

// The nearest colour of the 256-colour palette's cube (16-231) or grey
// ramp (232-255); never 0-15, which terminals' themes change.
int nearest_palette_colour(uint32_t rgb);

class TerminalCanvas {
public:
    explicit TerminalCanvas(ColourDepth depth = ColourDepth::ANSI16) : depth_(depth) {}

    // Any size change forgets what the terminal shows: the next render
    // clears it and draws every cell.
    void resize(int columns, int rows);
    void invalidate()
    {
        shown_valid_ = false;
        cursor_visible_ = -1;
    }

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    ColourDepth depth() const { return depth_; }

    void set(int column, int row, const TermCell& cell);
    const TermCell& at(int column, int row) const { return next_[index(column, row)]; }

    // Appends what brings the terminal up to date; returns whether any cell
    // changed.
    bool render(std::string& out);

    // Appends the cursor's position and visibility, when they change.
    void place_cursor(std::string& out, int column, int row, bool visible);

private:
    size_t index(int column, int row) const { return size_t(row) * size_t(columns_) + size_t(column); }
    void move_to(std::string& out, int column, int row);
    void set_colours(std::string& out, const TermCell& cell);
    void append_colour(std::string& out, uint32_t rgb, bool background);
    // Whether two colours are sent alike at this depth.
    bool same_colour(uint32_t a, uint32_t b) const;

    ColourDepth depth_;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<TermCell> next_;
    std::vector<TermCell> shown_;
    bool shown_valid_ = false;

    // What the terminal's cursor and pen are known to be; -1 = unknown.
    int cursor_column_ = -1;
    int cursor_row_ = -1;
    int cursor_visible_ = -1;
    bool pen_known_ = false;
    uint32_t pen_fg_ = 0;
    uint32_t pen_bg_ = 0;
};

} // namespace hosts
