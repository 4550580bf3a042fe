#include "demo/ascii_table.h"

#include <algorithm>

#include "core/keys.h"
#include "objects/stream.h"
#include "views/view_group.h"

namespace codemo {

using namespace corvane;

namespace {

// The window's "Text" entry.
constexpr uint16_t COLOR_TEXT = 6;

} // namespace

AsciiTable::AsciiTable(const Rect& bounds) : View(bounds) {}

AsciiTable::AsciiTable(Stream& s) : View(s)
{
    // A cursor off the grid would name a code the chart does not have.
    cursor.x = static_cast<int16_t>(std::clamp<int>(cursor.x, 0, ASCII_TABLE_COLUMNS - 1));
    cursor.y = static_cast<int16_t>(std::clamp<int>(cursor.y, 0, ASCII_TABLE_ROWS - 1));
}

uint8_t AsciiTable::current_char() const
{
    return static_cast<uint8_t>(ASCII_TABLE_COLUMNS * cursor.y + cursor.x);
}

void AsciiTable::draw()
{
    const uint8_t color = static_cast<uint8_t>(map_color(COLOR_TEXT));
    const int width = std::min<int>(size.x, MAX_VIEW_WIDTH);
    DrawBuffer b;
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < width; ++x)
            b[static_cast<size_t>(x)] = make_cell(static_cast<uint8_t>(ASCII_TABLE_COLUMNS * y + x), color);
        write_row(0, y, width, 1, b);
    }
    show_cursor();
}

void AsciiTable::notify()
{
    message(owner, EVT_BROADCAST, CMD_ASCII_CHAR_FOCUSED, info_from_word(current_char()));
}

void AsciiTable::handle_event(Event& event)
{
    View::handle_event(event);
    if (event.what == EVT_MOUSE_DOWN) {
        // The cursor follows the pointer while it is over the grid, and
        // stays on the last cell it passed when the pointer leaves.
        do {
            if (contains_mouse(event.mouse.where)) {
                Point p = to_local(event.mouse.where);
                move_cursor(p.x, p.y);
                notify();
            }
        } while (wait_mouse_event(event, EVT_MOUSE_MOVE));
        consume_event(event);
        return;
    }
    if (event.what != EVT_KEY_DOWN)
        return;

    switch (event.key.key_code) {
    case KEY_HOME:
        move_cursor(0, 0);
        break;
    case KEY_END:
        move_cursor(size.x - 1, size.y - 1);
        break;
    case KEY_UP:
        if (cursor.y > 0)
            move_cursor(cursor.x, cursor.y - 1);
        break;
    case KEY_DOWN:
        if (cursor.y < size.y - 1)
            move_cursor(cursor.x, cursor.y + 1);
        break;
    case KEY_LEFT:
        if (cursor.x > 0)
            move_cursor(cursor.x - 1, cursor.y);
        break;
    case KEY_RIGHT:
        if (cursor.x < size.x - 1)
            move_cursor(cursor.x + 1, cursor.y);
        break;
    default: {
        // Any other key goes to the cell of its character; a key without
        // one goes to code 0.
        const uint8_t code = event.key.char_code();
        move_cursor(code % ASCII_TABLE_COLUMNS, code / ASCII_TABLE_COLUMNS);
        break;
    }
    }
    notify();
    consume_event(event);
}

} // namespace codemo
