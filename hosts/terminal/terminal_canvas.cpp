/*
 * Turns a grid of wanted cells into a stream of terminal escape sequences. Callers size the grid,
 * fill it with `set`, then `render` compares `next_` with `shown_` and, for each differing cell,
 * goes through `move_to`, `set_colours` and the character itself. The cursor and pen are
 * remembered as text is appended, so a move or colour already in force costs nothing. That memory
 * runs ahead of the terminal: appended text must arrive whole and in order, or `invalidate` must
 * come before the next `render`.
 */
#include "hosts/terminal/terminal_canvas.h"

#include <algorithm>
#include <cstdlib>

#include "hosts/common/cp437.h"

namespace hosts {

namespace {

constexpr uint32_t PC_COLOURS[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// A PC colour index has blue in bit 0 and red in bit 2; SGR colours the
// other way round.
int sgr_colour(int pc_index)
{
    // Bits 1 and 3 stay put while bits 0 and 2 trade places: 1 (blue) becomes 4, 3 (cyan) becomes
    // 6.
    return (pc_index & 0x0A) | ((pc_index & 1) << 2) | ((pc_index & 4) >> 2);
}

// The six levels of each primary in the 256-colour palette's cube.
constexpr int CUBE_LEVELS[6] = {0, 95, 135, 175, 215, 255};
constexpr int CUBE_FIRST = 16;
constexpr int GREY_FIRST = 232;  // 24 greys, 8 to 238 in steps of 10
constexpr int GREYS = 24;

void append_number(std::string& out, int n)
{
    out += std::to_string(n);
}

int distance(uint32_t rgb, int r, int g, int b)
{
    // The squared distance serves, since results are only compared with one another. At most it is
    // 3 * 255 * 255 = 195075, well within an int.
    int dr = int((rgb >> 16) & 0xFF) - r;
    int dg = int((rgb >> 8) & 0xFF) - g;
    int db = int(rgb & 0xFF) - b;
    return dr * dr + dg * dg + db * db;
}

int distance(uint32_t a, uint32_t b)
{
    return distance(a, int((b >> 16) & 0xFF), int((b >> 8) & 0xFF), int(b & 0xFF));
}

int nearest_level(int value)
{
    int best = 0;
    // The strict comparison leaves a tie with the lower level: 115 is 20 away from both 95 and 135
    // and gives index 1.
    for (int i = 1; i < 6; ++i)
        if (std::abs(value - CUBE_LEVELS[i]) < std::abs(value - CUBE_LEVELS[best]))
            best = i;
    return best;
}

bool ends_with(std::string_view text, std::string_view end)
{
    // The size test comes first, as the subtraction would wrap round for a text shorter than
    // `end`.
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

} // namespace

ColourDepth colour_depth_for(std::string_view term, std::string_view colorterm)
{
    if (colorterm == "truecolor" || colorterm == "24bit" || ends_with(term, "-direct"))
        return ColourDepth::TRUECOLOUR;
    if (term.find("256col") != std::string_view::npos)
        return ColourDepth::PALETTE256;
    return ColourDepth::ANSI16;
}

int nearest_pc_colour(uint32_t rgb)
{
    int best = 0;
    for (int i = 1; i < 16; ++i)
        if (distance(rgb, PC_COLOURS[i]) < distance(rgb, PC_COLOURS[best]))
            best = i;
    return best;
}

int nearest_palette_colour(uint32_t rgb)
{
    // Each primary to its nearest cube level gives the nearest cube colour;
    // the nearest grey is the one for the mean. The nearer of the two wins.
    int r = nearest_level(int((rgb >> 16) & 0xFF));
    int g = nearest_level(int((rgb >> 8) & 0xFF));
    int b = nearest_level(int(rgb & 0xFF));
    // For example 0xFF8700 has levels 5, 2 and 0, so 16 + 180 + 12 = 208.
    int cube = CUBE_FIRST + 36 * r + 6 * g + b;
    int cube_distance = distance(rgb, CUBE_LEVELS[r], CUBE_LEVELS[g], CUBE_LEVELS[b]);
    int mean = (int((rgb >> 16) & 0xFF) + int((rgb >> 8) & 0xFF) + int(rgb & 0xFF)) / 3;
    // Adding 5 rounds to the nearest step. A mean of 100 gives step 9, level 98; a mean of 255
    // gives 25, clamped to 23, level 238.
    int step = std::clamp((mean - 8 + 5) / 10, 0, GREYS - 1);
    int level = 8 + 10 * step;
    if (distance(rgb, level, level, level) < cube_distance)
        return GREY_FIRST + step;
    return cube;
}

void TerminalCanvas::resize(int columns, int rows)
{
    // A negative size would become a huge count in the size_t product below.
    columns_ = std::max(columns, 0);
    rows_ = std::max(rows, 0);
    // The old contents are not carried over, so the caller has to set its cells again after a
    // resize.
    next_.assign(size_t(columns_) * size_t(rows_), TermCell{U' ', COLOUR_UNSEEN, 0x000000});
    shown_.assign(next_.size(), TermCell{});
    invalidate();
}

void TerminalCanvas::set(int column, int row, const TermCell& cell)
{
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_)
        return;
    TermCell& to = next_[index(column, row)];
    to = cell;
    // Blanks that differ only in foreground now compare equal, so `render` doesn't send them
    // again.
    if (cell.codepoint == U' ')
        to.fg = COLOUR_UNSEEN;
}

bool TerminalCanvas::render(std::string& out)
{
    bool full = !shown_valid_;
    if (full) {
        // Start from a known state: default pen, empty screen.
        out += "\x1b[0m\x1b[2J";
        // The reset pen has the terminal's own default colours, which have no known RGB value, so
        // the first cell must send both of its colours.
        pen_known_ = false;
        cursor_column_ = -1;
        cursor_row_ = -1;
    }
    bool changed = false;
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) {
            size_t i = index(column, row);
            if (!full && next_[i] == shown_[i])
                continue;
            changed = true;
            move_to(out, column, row);
            set_colours(out, next_[i]);
            // Position and colours must be out before the character, which uses both. The column
            // kept afterwards counts on the character being one cell wide; a run of neighbours
            // then needs no moves.
            append_utf8(out, next_[i].codepoint);
            shown_[i] = next_[i];
            // After the last column the terminal waits to wrap; its cursor
            // position is then not worth trusting.
            cursor_column_ = column + 1 < columns_ ? column + 1 : -1;
        }
    }
    shown_valid_ = true;
    return changed;
}

// Call it after `render`, which leaves the cursor behind the last cell drawn. A hidden cursor is
// not moved, and the unknown state -1 matches neither value, so visibility is then sent either
// way.
void TerminalCanvas::place_cursor(std::string& out, int column, int row, bool visible)
{
    bool inside = column >= 0 && row >= 0 && column < columns_ && row < rows_;
    visible = visible && inside;
    if (visible)
        move_to(out, column, row);
    if (cursor_visible_ != int(visible)) {
        out += visible ? "\x1b[?25h" : "\x1b[?25l";
        cursor_visible_ = int(visible);
    }
}

void TerminalCanvas::move_to(std::string& out, int column, int row)
{
    if (column == cursor_column_ && row == cursor_row_)
        return;
    out += "\x1b[";
    // The sequence takes the row first and counts from 1, so the top left cell is "1;1".
    append_number(out, row + 1);
    out += ';';
    append_number(out, column + 1);
    out += 'H';
    cursor_column_ = column;
    cursor_row_ = row;
}

void TerminalCanvas::set_colours(std::string& out, const TermCell& cell)
{
    uint32_t fg = cell.fg;
    // With the pen's own foreground, only the background can call for an SGR. An unknown pen has
    // none to lend, so a real colour stands in.
    if (fg == COLOUR_UNSEEN)
        fg = pen_known_ ? pen_fg_ : 0xAAAAAA;
    bool fg_changes = !pen_known_ || fg != pen_fg_;
    bool bg_changes = !pen_known_ || cell.bg != pen_bg_;
    if (pen_known_) {
        // Colours sent alike at this depth need no new SGR.
        fg_changes = !same_colour(fg, pen_fg_);
        bg_changes = !same_colour(cell.bg, pen_bg_);
    }
    if (!fg_changes && !bg_changes)
        return;
    out += "\x1b[";
    if (fg_changes)
        append_colour(out, fg, false);
    if (fg_changes && bg_changes)
        out += ';';
    if (bg_changes)
        append_colour(out, cell.bg, true);
    out += 'm';
    pen_known_ = true;
    // The exact colour is kept even if it was not sent; it maps to the same code as the one in
    // force, so later comparisons still hold.
    pen_fg_ = fg;
    pen_bg_ = cell.bg;
}

bool TerminalCanvas::same_colour(uint32_t a, uint32_t b) const
{
    switch (depth_) {
    case ColourDepth::ANSI16: return nearest_pc_colour(a) == nearest_pc_colour(b);
    case ColourDepth::PALETTE256: return nearest_palette_colour(a) == nearest_palette_colour(b);
    case ColourDepth::TRUECOLOUR: break;
    }
    return a == b;
}

void TerminalCanvas::append_colour(std::string& out, uint32_t rgb, bool background)
{
    if (depth_ == ColourDepth::PALETTE256) {
        out += background ? "48;5;" : "38;5;";
        append_number(out, nearest_palette_colour(rgb));
        return;
    }
    if (depth_ == ColourDepth::TRUECOLOUR) {
        out += background ? "48;2;" : "38;2;";
        append_number(out, int((rgb >> 16) & 0xFF));
        out += ';';
        append_number(out, int((rgb >> 8) & 0xFF));
        out += ';';
        append_number(out, int(rgb & 0xFF));
        return;
    }
    int pc = nearest_pc_colour(rgb);
    // The low three bits pick the hue and bit 3 picks the base: yellow, 14, gives 6, then SGR 3,
    // so 93 as foreground and 103 as background.
    int sgr = sgr_colour(pc & 7);
    // Bright colours use the 90-97 and 100-107 ranges, which every current
    // terminal (tmux included) knows.
    int base = background ? (pc >= 8 ? 100 : 40) : (pc >= 8 ? 90 : 30);
    append_number(out, base + sgr);
}

} // namespace hosts
