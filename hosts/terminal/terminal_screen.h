// The PC's screen as the terminal shows it: each cell read back from the
// picture becomes its character in UTF-8 with its two colours, a cell that
// holds graphics becomes a block character, and a terminal too small for
// the screen shows what fits and says so on its last line.
#pragma once

#include <string>
#include <vector>

#include "hosts/terminal/terminal_canvas.h"

namespace pc {
class Machine;
}

namespace hosts {

class TerminalScreen {
public:
    explicit TerminalScreen(ColourDepth depth) : canvas_(depth) {}

    // Draws the machine's screen for a terminal of `columns` × `rows`,
    // appending to `out` what the terminal needs to catch up, the cursor
    // included.
    void draw(pc::Machine& machine, int columns, int rows, std::string& out);
    // The terminal's contents are unknown (a program of the host used it).
    void invalidate() { canvas_.invalidate(); }

    // The picture pixel at the centre of terminal cell (`column`, `row`),
    // held to the screen.
    void cell_centre(int column, int row, int& x, int& y) const;

    // The line shown when the terminal is smaller than the screen.
    static std::string size_notice(int screen_columns, int screen_rows, int columns, int shown_rows);

private:
    TermCell graphics_cell(pc::Machine& machine, int column, int row);

    TerminalCanvas canvas_;
    int screen_columns_ = 80;
    int screen_rows_ = 25;
    int cell_width_ = 8;
    int cell_height_ = 16;
    std::vector<uint8_t> block_;
    uint32_t palette_[16] = {};
};

} // namespace hosts
