/*
 * Shows a grid of colours and lets the mouse or the arrow keys choose one. A choice is broadcast
 * to the owner, from where the sample stores it; in the other direction CMD_COLOR_SET sets the
 * colour from the sample's byte without announcing it again, so the two do not answer each other
 * endlessly. Numbering runs row by row, and draw() and color_at() must agree on it.
 */
#include "dialogs/color_selector.h"

#include <algorithm>

#include "core/event_manager.h"
#include "core/fills.h"
#include "core/keys.h"
#include "dialogs/color_commands.h"
#include "views/view_group.h"

namespace corvane {

namespace {

constexpr int COLUMNS = 4;
constexpr int MAX_ROWS = 4;
constexpr int SWATCH_WIDTH = 3;

constexpr uint8_t ATTR_BACKGROUND = 0x70;
constexpr uint8_t FULL_BLOCK = 0xDB;
constexpr uint8_t CHOSEN_MARK = 0x08;
// Black on black would hide the mark of colour 0.
constexpr uint8_t ATTR_MARK_ON_BLACK = 0x70;

} // namespace

ColorSelector::ColorSelector(const Rect& bounds, ColorKind kind_) : View(bounds), kind(kind_)
{
    options |= OPT_SELECTABLE | OPT_FIRST_CLICK | OPT_FRAMED;
    event_mask |= EVT_BROADCAST;
}

uint8_t ColorSelector::max_color() const
{
    return kind == ColorKind::FOREGROUND ? 15 : 7;
}

void ColorSelector::draw()
{
    const int width = std::min<int>(size.x, MAX_VIEW_WIDTH);
    if (width <= 0)
        return;
    const int rows = (max_color() + 1) / COLUMNS;
    DrawBuffer b;
    for (int y = 0; y < size.y; ++y) {
        fill_cells(b, 0, ' ', ATTR_BACKGROUND, width);
        for (int c = 0; y < std::min(rows, MAX_ROWS) && c < COLUMNS; ++c) {
            // Set cell by cell: a fill in attribute 0 would keep the old one.
            const auto k = static_cast<uint8_t>(y * COLUMNS + c);
            for (int i = 0; i < SWATCH_WIDTH; ++i)
                b[static_cast<size_t>(c * SWATCH_WIDTH + i)] = make_cell(FULL_BLOCK, k);
            // The mark takes the middle of the three cells: colour 6 is row 1, column 2, so it
            // fills cells 6 to 8 and is marked at 7.
            if (k == color)
                b[static_cast<size_t>(c * SWATCH_WIDTH + 1)] = make_cell(CHOSEN_MARK, k == 0 ? ATTR_MARK_ON_BLACK : k);
        }
        write_row(0, y, width, 1, b);
    }
}

int ColorSelector::color_at(Point local) const
{
    if (local.x < 0 || local.y < 0 || local.x >= COLUMNS * SWATCH_WIDTH)
        return -1;
    // The point (7, 1) gives 4 + 7 / 3 = 6. Rows below the grid give numbers above max_color() and
    // so count as a miss.
    const int k = local.y * COLUMNS + local.x / SWATCH_WIDTH;
    return k <= max_color() ? k : -1;
}

int ColorSelector::color_after_key(uint16_t key_code) const
{
    const int m = max_color();
    const int c = color;
    switch (key_code) {
    case KEY_LEFT: return c > 0 ? c - 1 : m;
    case KEY_RIGHT: return c < m ? c + 1 : 0;
    // Up and down run through a column and on into the next one.
    case KEY_UP:
        // With 15 as the highest colour, 5 goes up to 1, 1 goes to 12 at the foot of the column
        // before, and 0 wraps to 15.
        if (c >= COLUMNS)
            return c - COLUMNS;
        return c == 0 ? m : c + m - COLUMNS;
    case KEY_DOWN:
        // The reverse of up: 12 at the foot of the first column goes to 1, the top of the second,
        // and 15 wraps to 0.
        if (c < m - (COLUMNS - 1))
            return c + COLUMNS;
        return c == m ? 0 : c - (m - COLUMNS);
    default: return -1;
    }
}

void ColorSelector::announce()
{
    message(owner, EVT_BROADCAST, kind == ColorKind::FOREGROUND ? CMD_FOREGROUND_CHANGED : CMD_BACKGROUND_CHANGED,
            info_from_word(color));
}

void ColorSelector::handle_event(Event& event)
{
    View::handle_event(event);
    switch (event.what) {
    case EVT_MOUSE_DOWN: {
        // Dragged off the grid, the choice goes back to what it was at
        // the press, so a press can still be taken back.
        const uint8_t pressed_on = color;
        do {
            const int k = contains_mouse(event.mouse.where) ? color_at(to_local(event.mouse.where)) : -1;
            color = k >= 0 ? static_cast<uint8_t>(k) : pressed_on;
            // Announced on every pass, so the sample follows the drag.
            announce();
            refresh();
        } while (wait_mouse_event(event, EVT_MOUSE_MOVE));
        break;
    }
    case EVT_KEY_DOWN: {
        const int k = color_after_key(ctrl_key_to_arrow(event.key.key_code));
        // Other keys leave the event unconsumed, for others to handle.
        if (k < 0)
            return;
        color = static_cast<uint8_t>(k);
        break;
    }
    case EVT_BROADCAST:
        if (event.message.command == CMD_COLOR_SET) {
            const uint8_t attr = event.message.info_byte();
            color = kind == ColorKind::FOREGROUND ? (attr & 0x0F) : static_cast<uint8_t>(attr >> 4);
            refresh();
        }
        return;
    default:
        return;
    }
    refresh();
    announce();
    consume_event(event);
}

} // namespace corvane
