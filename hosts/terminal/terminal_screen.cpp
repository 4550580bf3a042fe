/*
 * Shows the emulated PC's screen in a terminal, through a movable window when the terminal is the
 * smaller one. A draw refreshes palette and modes, has the reader recover the cells from the
 * picture, converts changed rows into the cached looks_, then copies the window into the canvas,
 * which writes the output. The window's corner, left_ and top_, is shared state: draw moves it
 * after the text cursor, follow_pointer after the mouse, and cell_centre uses it to get back to
 * pixels. Those last two work with the sizes stored by the latest draw.
 */
#include "hosts/terminal/terminal_screen.h"

#include <algorithm>

#include "hosts/common/cp437.h"
#include "hosts/terminal/block_glyph.h"
#include "platform/machine.h"
#include "platform/screen_reader.h"
#include "platform/vga.h"
#include "platform/vga_registers.h"
#include "platform/video_bios.h"

namespace hosts {

namespace {

constexpr uint32_t NOTICE_FG = 0x000000;
constexpr uint32_t NOTICE_BG = 0xAAAAAA;
constexpr uint32_t OUTSIDE_BG = 0x000000;
constexpr uint32_t MONO_NORMAL = 0xAAAAAA;
constexpr uint32_t MONO_BRIGHT = 0xFFFFFF;
// The text cursor is kept this many cells inside the part shown, where the
// screen allows, so that what it types next is in view too.
constexpr int CURSOR_MARGIN = 2;

// A monochrome attribute: reverse video, invisible, or normal and bright
// (underline shows as normal text).
void mono_colours(uint8_t attr, uint32_t& fg, uint32_t& bg)
{
    // The mask drops bits 7 and 3, so 0xF0 still counts as reverse video (on the bright
    // background) and 0x08 still counts as invisible.
    uint8_t base = attr & 0x77;
    if (base == 0x70) {
        fg = 0x000000;
        bg = attr & 0x80 ? MONO_BRIGHT : MONO_NORMAL;
    } else if (base == 0x00) {
        fg = 0x000000;
        bg = 0x000000;
    } else {
        fg = attr & 0x08 ? MONO_BRIGHT : MONO_NORMAL;
        bg = 0x000000;
    }
}

} // namespace

// The width is the smaller of the two because a terminal can be short of rows alone: 100x20 cells
// on an 80x25 screen give "80x19 of the 80x25", the notice taking the twentieth row.
std::string TerminalScreen::size_notice(int screen_columns, int screen_rows, int columns, int shown_rows)
{
    return " Showing " + std::to_string(std::min(columns, screen_columns)) + "x" + std::to_string(shown_rows) +
           " of the " + std::to_string(screen_columns) + "x" + std::to_string(screen_rows) +
           " screen, following the mouse and the cursor ";
}

void TerminalScreen::draw(pc::Machine& machine, int columns, int rows, std::string& out,
                          const std::vector<uint8_t>* changed_lines)
{
    pc::Vga& vga = machine.vga();
    const pc::Display& display = vga.display();
    bool same_look = true;
    // Runs through all 16 entries even after a mismatch, since palette_ has to be fully up to date
    // before any cell is coloured from it.
    for (int i = 0; i < 16; ++i) {
        uint32_t rgb = vga.palette_rgb(static_cast<uint8_t>(i));
        same_look = same_look && palette_[i] == rgb;
        palette_[i] = rgb;
    }
    bool mono = display.kind == pc::DisplayKind::MONO_TEXT;
    bool blink = display.is_text() && (vga.attr(pc::ATTR_MODE_CONTROL) & pc::ATTR_MODE_BLINK);
    same_look = same_look && mono == mono_ && blink == blink_;
    mono_ = mono;
    blink_ = blink;
    const pc::ScreenCells& cells = reader_.read(machine, changed_lines);
    // At least 1, as the cell size below is divided by these: a 640x400 frame with 80x25 cells
    // gives 8x16 pixels.
    screen_columns_ = std::max(cells.columns, 1);
    screen_rows_ = std::max(cells.rows, 1);
    cell_width_ = std::max(vga.frame_width() / screen_columns_, 1);
    cell_height_ = std::max(vga.frame_height() / screen_rows_, 1);
    // looks_ holds finished colours, so a change of palette, blink or mono mode has to redo rows
    // whose text stayed the same.
    update_looks(machine, !same_look);

    if (canvas_.columns() != columns || canvas_.rows() != rows)
        canvas_.resize(columns, rows);
    bool too_small = columns < cells.columns || rows < cells.rows;
    bool notice = too_small && notice_;
    // The notice takes a row from the screen: 25 rows on a 24-row terminal show 23 rows. The outer
    // max keeps a terminal of no rows from giving -1.
    int shown_rows = std::max(std::min(cells.rows, notice ? rows - 1 : rows), 0);
    int shown_columns = std::min(cells.columns, columns);
    cropped_ = too_small;
    shown_columns_ = shown_columns;
    shown_rows_ = shown_rows;

    // In graphics modes the program draws its own cursor into the picture,
    // where the reader finds it; in text modes the CRT controller shows it.
    pc::VideoBios& video = machine.video();
    int cursor_column = video.cursor_column();
    int cursor_row = video.cursor_row();
    bool visible = video.cursor_visible();
    if (!display.is_text()) {
        cursor_column = cells.cursor_col;
        cursor_row = cells.cursor_row;
        visible = cursor_column >= 0;
    }
    // Compared with the last draw, so a cursor that stays put doesn't pull the window back after
    // follow_pointer has moved it.
    if (visible && (cursor_column != cursor_column_ || cursor_row != cursor_row_))
        keep_in_view(cursor_column, cursor_row);
    // A hidden cursor is stored as -1, so it counts as moved when it reappears and is brought into
    // view.
    cursor_column_ = visible ? cursor_column : -1;
    cursor_row_ = visible ? cursor_row : -1;
    // Has to come before the copy below: keep_in_view can overshoot, and the screen or terminal
    // may have changed size. It keeps the looks_ index inside the screen.
    clamp_view();

    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            TermCell cell{U' ', 0xAAAAAA, OUTSIDE_BG};
            if (row < shown_rows && column < shown_columns)
                cell = looks_[size_t(row + top_) * size_t(cells.columns) + size_t(column + left_)];
            canvas_.set(column, row, cell);
        }
    }
    if (notice && rows > 0) {
        std::string notice = size_notice(cells.columns, cells.rows, columns, std::max(shown_rows, 0));
        // Fills the whole row, cutting the text at the right edge or padding it with spaces. No
        // screen row is covered, since shown_rows already stops short of this one.
        for (int column = 0; column < columns; ++column) {
            char32_t cp = column < int(notice.size()) ? char32_t(notice[size_t(column)]) : U' ';
            canvas_.set(column, rows - 1, {cp, NOTICE_FG, NOTICE_BG});
        }
    }
    canvas_.render(out);

    cursor_column -= left_;
    cursor_row -= top_;
    // A cursor scrolled out of the window is hidden, and it can't land on the notice, which lies
    // below shown_rows.
    visible = visible && cursor_column >= 0 && cursor_row >= 0 && cursor_column < shown_columns
        && cursor_row < shown_rows;
    canvas_.place_cursor(out, cursor_column, cursor_row, visible);
}

void TerminalScreen::update_looks(pc::Machine& machine, bool all_rows)
{
    const pc::ScreenCells& cells = reader_.cells();
    const size_t count = size_t(cells.columns) * size_t(cells.rows);
    // Fresh cells are blank, so every row has to be converted whatever the reader reports as
    // changed.
    if (looks_.size() != count) {
        looks_.assign(count, TermCell{});
        all_rows = true;
    }
    const std::vector<uint8_t>& changed = reader_.rows_changed();
    for (int row = 0; row < cells.rows; ++row) {
        if (!all_rows && !changed[size_t(row)])
            continue;
        for (int column = 0; column < cells.columns; ++column) {
            const pc::ScreenCell& sc = cells.at(column, row);
            TermCell& cell = looks_[size_t(row) * size_t(cells.columns) + size_t(column)];
            if (sc.graphics) {
                cell = graphics_cell(machine, column, row);
                continue;
            }
            cell = TermCell{cp437_code_point(sc.ch), 0xAAAAAA, OUTSIDE_BG};
            if (mono_) {
                mono_colours(sc.attr, cell.fg, cell.bg);
            } else {
                // The low four bits pick the text colour, the high ones the background: 0x9E is
                // colour 14 on 9, or on 1 with blinking on.
                cell.fg = palette_[sc.attr & 0x0F];
                // With blinking on, the top bit blinks instead of brightening.
                cell.bg = palette_[(sc.attr >> 4) & (blink_ ? 0x07 : 0x0F)];
            }
        }
    }
}

void TerminalScreen::clamp_view()
{
    // The inner max gives an upper limit of 0 when the whole screen fits, which pins the window to
    // the corner.
    left_ = std::clamp(left_, 0, std::max(screen_columns_ - shown_columns_, 0));
    top_ = std::clamp(top_, 0, std::max(screen_rows_ - shown_rows_, 0));
}

void TerminalScreen::keep_in_view(int column, int row)
{
    // The margin shrinks with a small window: 4 columns leave 1, and 3 leave none. It applies once
    // the cursor is outside: with 80 columns shown from 0, column 85 moves left_ to 85 - 80 + 1 +
    // 2 = 8, showing 8 to 87. The result may lie off the screen until clamp_view runs.
    int margin_x = std::min(CURSOR_MARGIN, std::max(shown_columns_ / 4, 0));
    int margin_y = std::min(CURSOR_MARGIN, std::max(shown_rows_ / 4, 0));
    if (column < left_)
        left_ = column - margin_x;
    else if (column >= left_ + shown_columns_)
        left_ = column - shown_columns_ + 1 + margin_x;
    if (row < top_)
        top_ = row - margin_y;
    else if (row >= top_ + shown_rows_)
        top_ = row - shown_rows_ + 1 + margin_y;
}

bool TerminalScreen::follow_pointer(int column, int row)
{
    int left = left_;
    int top = top_;
    // With 60 of 80 columns shown the step is 15, so left_ goes 0, 15, then 20 where the clamp
    // stops it. A further push changes nothing and returns false.
    int step_x = std::max(shown_columns_ / 4, 1);
    int step_y = std::max(shown_rows_ / 4, 1);
    if (column <= 0)
        left_ -= step_x;
    else if (column >= shown_columns_ - 1)
        left_ += step_x;
    if (row <= 0)
        top_ -= step_y;
    else if (row >= shown_rows_ - 1)
        top_ += step_y;
    clamp_view();
    return left_ != left || top_ != top;
}

TermCell TerminalScreen::graphics_cell(pc::Machine& machine, int column, int row)
{
    pc::Vga& vga = machine.vga();
    // One buffer serves all graphics cells, filled row by row with the cell width as its stride.
    block_.resize(size_t(cell_width_) * size_t(cell_height_));
    int x0 = column * cell_width_;
    int y0 = row * cell_height_;
    for (int y = 0; y < cell_height_; ++y)
        for (int x = 0; x < cell_width_; ++x)
            block_[size_t(y * cell_width_ + x)] = vga.pixel(x0 + x, y0 + y);
    BlockGlyph g = block_glyph(block_.data(), cell_width_, cell_height_, cell_width_, palette_, blocks_);
    return {g.codepoint, palette_[g.fg & 0x0F], palette_[g.bg & 0x0F]};
}

void TerminalScreen::cell_centre(int column, int row, int& x, int& y) const
{
    // Adding the window's corner turns a terminal cell into a screen cell; the clamp sends
    // positions beyond the picture, such as the notice row, to the nearest edge cell. With left_
    // 20 and 8-pixel cells, column 10 becomes 30 and x is 244.
    column = std::clamp(column + left_, 0, screen_columns_ - 1);
    row = std::clamp(row + top_, 0, screen_rows_ - 1);
    x = column * cell_width_ + cell_width_ / 2;
    y = row * cell_height_ + cell_height_ / 2;
}

} // namespace hosts
