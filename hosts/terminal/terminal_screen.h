// The PC's screen as the terminal shows it: each cell read back from the
// picture becomes its character in UTF-8 with its two colours, a cell that
// holds graphics becomes a block character, and a terminal too small for
// the screen shows the part around the mouse pointer and the text cursor
// (saying so on its last line for a while).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/terminal/block_glyph.h"
#include "hosts/terminal/terminal_canvas.h"
#include "platform/screen_reader.h"

namespace pc {
class Machine;
}

namespace hosts {

class TerminalScreen {
public:
    explicit TerminalScreen(ColourDepth depth, BlockSet blocks = BlockSet::SEXTANTS) : canvas_(depth), blocks_(blocks) {}

    // Draws the machine's screen for a terminal of `columns` × `rows`,
    // appending to `out` what the terminal needs to catch up, the cursor
    // included. When the text cursor has moved out of the part shown, the
    // part moves the least that brings it in. With `changed_lines` (one flag
    // per picture line since the last draw) only the rows they cross are
    // read back from the picture; without, all of them.
    void draw(pc::Machine& machine, int columns, int rows, std::string& out,
              const std::vector<uint8_t>* changed_lines = nullptr);
    // The terminal's contents are unknown (a program of the host used it).
    void invalidate() { canvas_.invalidate(); }

    // The picture pixel at the centre of the screen cell shown at terminal
    // cell (`column`, `row`), held to the screen.
    void cell_centre(int column, int row, int& x, int& y) const;

    // The mouse pointer moved to terminal cell (`column`, `row`): at an edge
    // of the part shown, with more screen beyond it, the part moves a
    // quarter of its size that way. True when it moved (draw again).
    bool follow_pointer(int column, int row);

    // Whether the terminal shows only part of the screen (at the last draw).
    bool is_cropped() const { return cropped_; }
    // Whether the last line says so, rather than showing a row of the screen.
    void show_notice(bool shown) { notice_ = shown; }
    bool notice_shown() const { return notice_; }
    // The screen cell shown at the terminal's upper left.
    int left() const { return left_; }
    int top() const { return top_; }

    // The line shown when the terminal is smaller than the screen.
    static std::string size_notice(int screen_columns, int screen_rows, int columns, int shown_rows);

private:
    TermCell graphics_cell(pc::Machine& machine, int column, int row);
    // The terminal's cell for each screen cell, as of the last draw.
    void update_looks(pc::Machine& machine, bool all_rows);
    void keep_in_view(int column, int row);
    void clamp_view();

    TerminalCanvas canvas_;
    BlockSet blocks_;
    // The part shown: its upper left screen cell and its size.
    int left_ = 0;
    int top_ = 0;
    int shown_columns_ = 80;
    int shown_rows_ = 25;
    bool cropped_ = false;
    bool notice_ = true;
    int cursor_column_ = -1;
    int cursor_row_ = -1;
    int screen_columns_ = 80;
    int screen_rows_ = 25;
    int cell_width_ = 8;
    int cell_height_ = 16;
    std::vector<uint8_t> block_;
    uint32_t palette_[16] = {};
    pc::ScreenReader reader_;
    std::vector<TermCell> looks_;
    bool mono_ = false;
    bool blink_ = false;
};

} // namespace hosts
