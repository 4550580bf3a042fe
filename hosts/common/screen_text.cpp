/*
 * Copies the machine's screen into a ScreenText and formats that copy as text. capture_screen
 * takes the snapshot, and the formatters work on it alone, so their results agree with each other
 * even if the machine runs on. Cells are stored row by row, and characters are converted from code
 * page 437 only when text is produced.
 */
#include "hosts/common/screen_text.h"

#include "hosts/common/cp437.h"
#include "platform/machine.h"
#include "platform/screen_reader.h"
#include "platform/vga.h"

namespace hosts {

ScreenText capture_screen(pc::Machine& machine)
{
    pc::ScreenCells cells = pc::read_screen(machine);
    ScreenText screen;
    screen.columns = cells.columns;
    screen.rows = cells.rows;
    size_t count = static_cast<size_t>(cells.columns) * static_cast<size_t>(cells.rows);
    screen.chars.resize(count);
    screen.attrs.resize(count);
    for (int row = 0; row < cells.rows; ++row) {
        for (int col = 0; col < cells.columns; ++col) {
            const pc::ScreenCell& cell = cells.at(col, row);
            // This must match the index in char_at and attr_at: on 80 columns, column 5 of row 2
            // is cell 165.
            size_t i = static_cast<size_t>(row * cells.columns + col);
            screen.chars[i] = cell.ch;
            screen.attrs[i] = cell.attr;
        }
    }
    return screen;
}

std::string screen_row_utf8(const ScreenText& screen, int row)
{
    std::string out;
    if (row < 0 || row >= screen.rows)
        return out;
    for (int col = 0; col < screen.columns; ++col)
        out += cp437_to_utf8(screen.char_at(col, row));
    return out;
}

std::string format_dump(const ScreenText& screen)
{
    static const char HEX[] = "0123456789ABCDEF";
    std::string out;
    for (int row = 0; row < screen.rows; ++row) {
        out += screen_row_utf8(screen, row);
        out += '\n';
    }
    out += '\n';
    for (int row = 0; row < screen.rows; ++row) {
        for (int col = 0; col < screen.columns; ++col) {
            uint8_t a = screen.attr_at(col, row);
            // The high half comes first, so attribute 0x1F is written "1F" and a row of 80 cells
            // gives 160 digits with no separators.
            out += HEX[a >> 4];
            out += HEX[a & 0x0F];
        }
        out += '\n';
    }
    return out;
}

std::string screen_text_lines(const ScreenText& screen)
{
    // A cell that has never been written holds 0x00, which shows as a space.
    auto blank = [&](int col, int row) {
        uint8_t ch = screen.char_at(col, row);
        return ch == ' ' || ch == 0x00;
    };
    std::string out;
    // Line breaks of blank rows wait here until a row with text follows. Rows "A", blank, "B",
    // blank give "A\n\nB\n"; the last blank row is never written out.
    std::string pending_rows;
    for (int row = 0; row < screen.rows; ++row) {
        int end = screen.columns;
        while (end > 0 && blank(end - 1, row))
            --end;
        // Blank rows count only when something follows them.
        if (end == 0) {
            pending_rows += '\n';
            continue;
        }
        out += pending_rows;
        pending_rows.clear();
        for (int col = 0; col < end; ++col) {
            if (blank(col, row))
                out += ' ';
            else
                out += cp437_to_utf8(screen.char_at(col, row));
        }
        out += '\n';
    }
    return out;
}

std::string text_screen_left(pc::Machine& machine)
{
    // capture_screen would return cells in a graphics mode as well, so the mode has to be tested
    // first.
    if (!machine.vga().display().is_text())
        return {};
    return screen_text_lines(capture_screen(machine));
}

} // namespace hosts
