#include "hosts/common/screen_text.h"

#include "hosts/common/cp437.h"
#include "platform/machine.h"
#include "platform/screen_reader.h"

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
            out += HEX[a >> 4];
            out += HEX[a & 0x0F];
        }
        out += '\n';
    }
    return out;
}

} // namespace hosts
