// The screen as rows of cells, read back from the machine whatever the
// video mode, and the text forms the scripts use: one row as UTF-8, and the
// dump file (the rows, an empty line, then the attributes in hex).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pc {
class Machine;
}

namespace hosts {

struct ScreenText {
    int columns = 0;
    int rows = 0;
    std::vector<uint8_t> chars;  // row by row, code page 437
    std::vector<uint8_t> attrs;

    uint8_t char_at(int col, int row) const { return chars[static_cast<size_t>(row * columns + col)]; }
    uint8_t attr_at(int col, int row) const { return attrs[static_cast<size_t>(row * columns + col)]; }
};

ScreenText capture_screen(pc::Machine& machine);

// Row `row` converted to UTF-8, every cell included; empty when out of range.
std::string screen_row_utf8(const ScreenText& screen, int row);

std::string format_dump(const ScreenText& screen);

// The rows down to the last one that is not blank, as UTF-8 lines without
// their trailing blanks, each ending in a line break: what a program left
// on its screen, as plain text. Empty when the whole screen is blank.
std::string screen_text_lines(const ScreenText& screen);

// What a program that stopped on a text screen left there (the driver's
// "not supported" message, a run-time error) as `screen_text_lines`, for a
// host to print on standard output when the program ends, as it would
// stay in view on a PC. Empty in graphics modes and on a blank screen
// (a program that ends normally clears it).
std::string text_screen_left(pc::Machine& machine);

} // namespace hosts
