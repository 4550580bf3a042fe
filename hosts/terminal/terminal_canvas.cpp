#include "hosts/terminal/terminal_canvas.h"

#include <algorithm>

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
    return (pc_index & 0x0A) | ((pc_index & 1) << 2) | ((pc_index & 4) >> 2);
}

void append_number(std::string& out, int n)
{
    out += std::to_string(n);
}

} // namespace

int nearest_pc_colour(uint32_t rgb)
{
    int best = 0;
    int best_distance = 1 << 30;
    for (int i = 0; i < 16; ++i) {
        int dr = int((rgb >> 16) & 0xFF) - int((PC_COLOURS[i] >> 16) & 0xFF);
        int dg = int((rgb >> 8) & 0xFF) - int((PC_COLOURS[i] >> 8) & 0xFF);
        int db = int(rgb & 0xFF) - int(PC_COLOURS[i] & 0xFF);
        int d = dr * dr + dg * dg + db * db;
        if (d < best_distance) {
            best_distance = d;
            best = i;
        }
    }
    return best;
}

void TerminalCanvas::resize(int columns, int rows)
{
    columns_ = std::max(columns, 0);
    rows_ = std::max(rows, 0);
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
    if (cell.codepoint == U' ')
        to.fg = COLOUR_UNSEEN;
}

bool TerminalCanvas::render(std::string& out)
{
    bool full = !shown_valid_;
    if (full) {
        // Start from a known state: default pen, empty screen.
        out += "\x1b[0m\x1b[2J";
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
    if (fg == COLOUR_UNSEEN)
        fg = pen_known_ ? pen_fg_ : 0xAAAAAA;
    bool fg_changes = !pen_known_ || fg != pen_fg_;
    bool bg_changes = !pen_known_ || cell.bg != pen_bg_;
    if (depth_ == ColourDepth::ANSI16 && pen_known_) {
        // Colours that look alike in sixteen colours need no new SGR.
        fg_changes = nearest_pc_colour(fg) != nearest_pc_colour(pen_fg_);
        bg_changes = nearest_pc_colour(cell.bg) != nearest_pc_colour(pen_bg_);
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
    pen_fg_ = fg;
    pen_bg_ = cell.bg;
}

void TerminalCanvas::append_colour(std::string& out, uint32_t rgb, bool background)
{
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
    int sgr = sgr_colour(pc & 7);
    // Bright colours use the 90-97 and 100-107 ranges, which every current
    // terminal (tmux included) knows.
    int base = background ? (pc >= 8 ? 100 : 40) : (pc >= 8 ? 90 : 30);
    append_number(out, base + sgr);
}

} // namespace hosts
