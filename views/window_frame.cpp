/*
 * Draws the border of a window and turns mouse presses on it into commands or drags. `draw` takes
 * the window's flags, number and zoomed state through `look_of`, picks colours and a mask set from
 * its own state bits, and has `frame_line` build each row before number, title and icons are laid
 * over it. `handle_event` tests presses against the same column constants that place the icons, so
 * drawing and clicking have to change together. Close and zoom leave as command events, while
 * moving and resizing run at once through `drag_window`.
 */
#include "views/window_frame.h"

#include <algorithm>
#include <string>

#include "core/fills.h"
#include "objects/stream.h"
#include "views/frame_tables.h"
#include "views/view_group.h"
#include "views/window.h"

namespace corvane {

namespace {

// Frame colours 1-2 map to the window's passive entry, 3-4 to its active
// entry and 5 to its icon and dragging entry.
constexpr uint8_t FRAME_PALETTE[] = {5, 1, 1, 2, 2, 3};

// Colour index pairs: the line colour in the low byte, the icons' in the high.
constexpr uint16_t PASSIVE_COLOURS = 0x0101;
constexpr uint16_t DRAGGING_COLOURS = 0x0505;
// Low byte 3 colours the lines and high byte 5 the icons, so an active frame's icons stand out
// from its border.
constexpr uint16_t ACTIVE_COLOURS = 0x0503;
constexpr uint16_t PASSIVE_TITLE = 2;
constexpr uint16_t DRAGGING_TITLE = 5;
constexpr uint16_t ACTIVE_TITLE = 4;

// Cells of the border that are not left for the title.
constexpr int FRAME_BORDER_ROOM = 10;
constexpr int FRAME_ICON_ROOM = 6;
constexpr int FRAME_NUMBER_ROOM = 4;

constexpr int CLOSE_ICON_FIRST = 2;
constexpr int CLOSE_ICON_LAST = 4;
// Counted back from the width: at width 40 the zoom icon covers columns 35 to 37.
constexpr int ZOOM_ICON_FROM_RIGHT = 5;
constexpr int ZOOM_ICON_LAST_FROM_RIGHT = 3;
constexpr int NUMBER_BESIDE_ZOOM_FROM_RIGHT = 7;
constexpr int NUMBER_FROM_RIGHT = 3;
constexpr int RESIZE_ICON_FROM_RIGHT = 2;

// A frame outside a window draws as one that has neither title, number
// nor icons.
struct WindowLook {
    uint8_t flags = 0;
    uint16_t number = 0;
    bool zoomed = false;
};

WindowLook look_of(const Window* w)
{
    WindowLook look;
    if (!w)
        return look;
    look.flags = w->flags;
    look.number = w->number;
    // Only the sizes are compared, not the positions; a window without an owner never counts as
    // zoomed.
    look.zoomed = w->owner && w->size == w->owner->size;
    return look;
}

} // namespace

WindowFrame::WindowFrame(const Rect& bounds) : View(bounds)
{
    grow_mode = GROW_HI_X | GROW_HI_Y;
    event_mask |= EVT_BROADCAST;
}

WindowFrame::WindowFrame(Stream& s) : View(s) {}

Window* WindowFrame::window() const
{
    // The cast gives null both for a frame without an owner and for one in another kind of group,
    // so callers test for null.
    return dynamic_cast<Window*>(owner);
}

Palette WindowFrame::palette()
{
    return Palette(FRAME_PALETTE);
}

void WindowFrame::set_state(uint16_t flags, bool enable)
{
    // The base runs first so that the redraw below already sees the new state bits.
    View::set_state(flags, enable);
    // The frame's look depends on both.
    if (flags & (STATE_ACTIVE | STATE_DRAGGING))
        refresh();
}

// Builds one mask of line directions per cell, ORs in the edges of framed subviews, and only then
// looks up the characters. Where a subview's edge meets the border, the combined bits select the
// joining character.
void WindowFrame::frame_line(DrawBuffer& row, int y, const uint8_t* masks, uint8_t colour) const
{
    const int width = size.x;
    const int cells = std::min(width, MAX_VIEW_WIDTH);
    if (cells <= 0)
        return;
    std::array<uint8_t, MAX_VIEW_WIDTH> mask{};
    std::fill_n(mask.begin(), cells, masks[1]);
    mask[0] = masks[0];
    // On a frame wider than the buffer the right corner lies past its end and is left out.
    if (width <= MAX_VIEW_WIDTH)
        mask[static_cast<size_t>(width - 1)] = masks[2];
    auto join = [&](int column, uint8_t bits) {
        if (column >= 0 && column < cells)
            mask[static_cast<size_t>(column)] |= bits;
    };

    // The views in front of the frame are the window's other subviews.
    if (owner) {
        for (const View* p = owner->first(); p && p != this; p = p->next) {
            if (!(p->options & OPT_FRAMED) || !(p->state & STATE_VISIBLE))
                continue;
            // `d` is the row relative to the subview's top. For a subview at y 3 with height 4,
            // row 2 gets its upper edge, rows 3 to 6 its sides and row 7 its lower edge.
            int d = y - p->origin.y;
            uint8_t first;
            uint8_t line;
            if (d == -1) {
                first = FRAME_DOWN | FRAME_RIGHT;
                line = FRAME_LEFT | FRAME_RIGHT;
            } else if (d >= 0 && d < p->size.y) {
                first = FRAME_UP | FRAME_DOWN;
                line = 0;
            } else if (d == p->size.y) {
                first = FRAME_UP | FRAME_RIGHT;
                line = FRAME_LEFT | FRAME_RIGHT;
            } else {
                continue;
            }
            // Clipping keeps the joined edges within the frame's own columns: `l - 1` is at least
            // 0 and `r` at most `width - 1`.
            int l = std::max<int>(p->origin.x, 1);
            int r = std::min(p->origin.x + p->size.x, width - 1);
            if (l >= r)
                continue;
            join(l - 1, first);
            // The XOR mirrors the left corner into the right one: down and right becomes down and
            // left. On side rows `line` is 0, so both ends get the same upright.
            join(r, static_cast<uint8_t>(first ^ line));
            if (line)
                for (int x = l; x < r; ++x)
                    join(x, line);
        }
    }

    for (int x = 0; x < cells; ++x)
        row[static_cast<size_t>(x)] = make_cell(frame_chars[mask[static_cast<size_t>(x)] & 0x1F], colour);
}

void WindowFrame::draw()
{
    const int width = size.x;
    const int height = size.y;
    const int cells = std::min(width, MAX_VIEW_WIDTH);
    if (cells <= 0 || height <= 0)
        return;
    Window* w = window();
    const WindowLook look = look_of(w);
    const bool active = (state & STATE_ACTIVE) != 0;

    uint16_t pair;
    uint8_t title_colour;
    int style;
    if (!active) {
        pair = map_color(PASSIVE_COLOURS);
        title_colour = static_cast<uint8_t>(map_color(PASSIVE_TITLE));
        style = 0;
    } else if (state & STATE_DRAGGING) {
        pair = map_color(DRAGGING_COLOURS);
        title_colour = static_cast<uint8_t>(map_color(DRAGGING_TITLE));
        style = 0;
    } else {
        pair = map_color(ACTIVE_COLOURS);
        title_colour = static_cast<uint8_t>(map_color(ACTIVE_TITLE));
        style = FRAME_DOUBLE_SET;
    }
    const uint8_t line_colour = static_cast<uint8_t>(pair);
    // `style` shifts the start within `frame_masks`, so the row offsets added later pick from the
    // double set when the frame is active and not dragged.
    const uint8_t* masks = frame_masks.data() + style;

    auto put = [&](DrawBuffer& row, int column, uint16_t value) {
        if (column >= 0 && column < cells)
            row[static_cast<size_t>(column)] = value;
    };

    // At width 40 with icons and a shown number, the title is offered 40 - 10 - 6 - 4 = 20 cells.
    int room = width - FRAME_BORDER_ROOM;
    if (look.flags & (WINDOW_CLOSE | WINDOW_ZOOM))
        room -= FRAME_ICON_ROOM;

    DrawBuffer row{};
    frame_line(row, 0, masks + FRAME_TOP_ROW, line_colour);

    if (look.number >= MIN_SHOWN_NUMBER && look.number <= MAX_SHOWN_NUMBER) {
        room -= FRAME_NUMBER_ROOM;
        int column = width - ((look.flags & WINDOW_ZOOM) ? NUMBER_BESIDE_ZOOM_FROM_RIGHT : NUMBER_FROM_RIGHT);
        if (column >= 0 && column < cells) {
            uint16_t& c = row[static_cast<size_t>(column)];
            // Only the character changes; the cell keeps the line colour that `frame_line` gave
            // it.
            c = make_cell(static_cast<uint8_t>('0' + look.number), cell_attr(c));
        }
    }

    // Windows narrower than their borders and icons still show the title
    // in the room of width - 10; a negative room asks for nothing.
    std::string title = w ? w->title(std::max(room, 0)) : std::string();
    if (!title.empty()) {
        int shown = std::max(0, std::min(static_cast<int>(title.size()), width - FRAME_BORDER_ROOM));
        // Centres the title with a blank on either side: at width 30, 12 characters start at
        // column 9, with blanks at 8 and 21.
        int at = (width - shown) / 2;
        put(row, at - 1, make_cell(' ', title_colour));
        for (int i = 0; i < shown; ++i)
            put(row, at + i, make_cell(static_cast<uint8_t>(title[static_cast<size_t>(i)]), title_colour));
        put(row, at + shown, make_cell(' ', title_colour));
    }

    // Icons appear only on an active frame, the same condition under which `handle_event` accepts
    // presses. They are written after the title and so cover it where they meet.
    if (active) {
        if (look.flags & WINDOW_CLOSE)
            move_marked_text_to_cells(row, CLOSE_ICON_FIRST, FRAME_CLOSE_ICON, pair);
        if (look.flags & WINDOW_ZOOM)
            move_marked_text_to_cells(row, width - ZOOM_ICON_FROM_RIGHT,
                                      look.zoomed ? FRAME_UNZOOM_ICON : FRAME_ZOOM_ICON, pair);
    }
    // The row buffer holds the widest row a view writes; a wider frame
    // leaves its right end undrawn rather than write what lies past it.
    write_row(0, 0, cells, 1, row);

    for (int y = 1; y <= height - 2; ++y) {
        // `frame_line` rewrites every cell in use, so the buffer can be reused without traces of
        // the title or icons.
        frame_line(row, y, masks + FRAME_MIDDLE_ROW, line_colour);
        write_row(0, y, cells, 1, row);
    }

    frame_line(row, height - 1, masks + FRAME_BOTTOM_ROW, line_colour);
    if (active && (look.flags & WINDOW_GROW))
        move_marked_text_to_cells(row, width - RESIZE_ICON_FROM_RIGHT, FRAME_RESIZE_ICON, pair);
    write_row(0, height - 1, cells, 1, row);
}

void WindowFrame::post_command(uint16_t command)
{
    Event e;
    e.what = EVT_COMMAND;
    e.message.command = command;
    // Names the window the command is meant for, so a receiver can tell it from other windows.
    e.message.info = window();
    put_event(e);
}

void WindowFrame::drag_window(Event& event, uint8_t mode)
{
    Window* w = window();
    if (!w || !w->owner)
        return;
    Point min;
    Point max;
    w->size_limits(min, max);
    // The window is dragged, not the frame, within its owner's extent and its own size limits;
    // `mode` adds moving or growing to the window's drag mode.
    w->drag(event, static_cast<uint8_t>(w->drag_mode | mode), w->owner->extent(), min, max);
    consume_event(event);
}

void WindowFrame::handle_event(Event& event)
{
    View::handle_event(event);
    // Tested after the base handler, which may have changed the event.
    if (event.what != EVT_MOUSE_DOWN || !(state & STATE_ACTIVE))
        return;
    Window* w = window();
    if (!w)
        return;
    const Point at = to_local(event.mouse.where);
    const int width = size.x;
    if (at.y == 0) {
        // The order matters: the close icon is tested first, then a zoom icon press or a double
        // click elsewhere on the row, and what remains moves the window. An icon whose flag is off
        // falls through to the later cases.
        if ((w->flags & WINDOW_CLOSE) && at.x >= CLOSE_ICON_FIRST && at.x <= CLOSE_ICON_LAST) {
            post_command(CMD_CLOSE);
            consume_event(event);
        } else if ((w->flags & WINDOW_ZOOM) &&
                   (event.mouse.double_click || (at.x >= width - ZOOM_ICON_FROM_RIGHT &&
                                                 at.x <= width - ZOOM_ICON_LAST_FROM_RIGHT))) {
            post_command(CMD_ZOOM);
            consume_event(event);
        } else if (w->flags & WINDOW_MOVE) {
            drag_window(event, DRAG_MOVE);
        }
    } else if (at.x >= width - RESIZE_ICON_FROM_RIGHT && at.y >= size.y - 1 && (w->flags & WINDOW_GROW)) {
        // Reached from the last two columns of the bottom row, where `draw` puts the resize icon.
        drag_window(event, DRAG_GROW);
    }
}

} // namespace corvane
