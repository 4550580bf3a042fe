/*
 * Draws a multi-column list of texts and moves its focus by mouse, keys and scroll bars. The input
 * handlers work out a target index and pass it to move_focus_clamped, which hands a valid one to
 * move_focus; that stores the focus, sets the vertical bar and adjusts top_item. The bar
 * broadcasts a changed value, and handle_broadcast takes the focus from it and redraws. Drawing
 * maps cells to items starting from top_item, and item_at does the reverse for the mouse, so both
 * must use the same rows and column width.
 */
#include "views/list_view.h"

#include <algorithm>
#include <string_view>

#include "core/event_manager.h"
#include "core/fills.h"
#include "core/keys.h"
#include "objects/stream.h"
#include "views/scroll_bar.h"
#include "views/view_group.h"

namespace corvane {

namespace {

// In the owner's palette (a dialog's list entries): 1 normal text of an
// active list, 2 normal text otherwise, 3 the focused item, 4 selected
// items, 5 the column dividers.
constexpr uint8_t LIST_VIEW_PALETTE[] = {5, 26, 26, 27, 28, 29};
constexpr uint16_t COLOR_ACTIVE_TEXT = 1;
constexpr uint16_t COLOR_INACTIVE_TEXT = 2;
constexpr uint16_t COLOR_FOCUSED = 3;
constexpr uint16_t COLOR_SELECTED = 4;
constexpr uint16_t COLOR_DIVIDER = 5;

constexpr uint8_t COLUMN_DIVIDER = 0xB3;
// Pairs of marker_chars: the focused item, a selected one, any other.
constexpr size_t MARKERS_FOCUSED = 0;
constexpr size_t MARKERS_SELECTED = 2;
constexpr size_t MARKERS_NONE = 4;

// The largest int16_t, the type in which range, focused and top_item are stored.
constexpr int MAX_ITEMS = 0x7FFF;

// At least one column, because the bar steps and column_width divide by num_cols.
int16_t columns_of(int n)
{
    return static_cast<int16_t>(std::clamp(n, 1, MAX_VIEW_WIDTH));
}

// Drops cells outside the buffer. In a one-column list as wide as the buffer the divider falls at
// index size.x, one past the end; in a first column one cell wide the right marker falls at -1.
void put_cell(DrawBuffer& b, int at, uint16_t cell)
{
    if (at >= 0 && at < MAX_VIEW_WIDTH)
        b[static_cast<size_t>(at)] = cell;
}

} // namespace

ListView::ListView(const Rect& bounds, int num_cols_, ScrollBar* h_bar_, ScrollBar* v_bar_) : View(bounds)
{
    options |= OPT_SELECTABLE | OPT_FIRST_CLICK;
    event_mask |= EVT_BROADCAST;
    num_cols = columns_of(num_cols_);
    if (v_bar_) {
        // One column pages by a screenful less the line kept in sight,
        // several by whole screens with the arrows moving a column.
        if (num_cols == 1)
            v_bar_->set_step(std::max(rows() - 1, 1), 1);
        else
            v_bar_->set_step(rows() * num_cols, rows());
    }
    if (h_bar_)
        h_bar_->set_step(std::max(size.x / num_cols, 1), 1);
    h_bar = h_bar_;
    v_bar = v_bar_;
}

// The fields are read in exactly the order in which store writes them; change both together.
ListView::ListView(Stream& s) : View(s)
{
    read_peer_ref(s, h_bar);
    read_peer_ref(s, v_bar);
    num_cols = s.read_int16();
    top_item = s.read_int16();
    focused = s.read_int16();
    range = s.read_int16();
    // What a list ever holds: a column at least, no negative counts, and
    // the top and the focus among the items.
    num_cols = columns_of(num_cols);
    range = std::max<int16_t>(range, 0);
    // With 10 items `last` is 9, so a stored focus of 40 becomes 9; with none it is 0 rather than
    // -1.
    const int16_t last = std::max<int16_t>(static_cast<int16_t>(range - 1), 0);
    top_item = std::clamp<int16_t>(top_item, 0, last);
    focused = std::clamp<int16_t>(focused, 0, last);
}

void ListView::store(Stream& s) const
{
    View::store(s);
    write_peer_ref(s, h_bar);
    write_peer_ref(s, v_bar);
    s.write_int16(num_cols);
    s.write_int16(top_item);
    s.write_int16(focused);
    s.write_int16(range);
}

Palette ListView::palette()
{
    return Palette(LIST_VIEW_PALETTE);
}

// Compares addresses only and reads nothing through `bar`.
void ListView::drop_bar(const View* bar)
{
    if (h_bar == bar)
        h_bar = nullptr;
    if (v_bar == bar)
        v_bar = nullptr;
}

// ---- items and the focus ---------------------------------------------------

int ListView::rows() const
{
    // Never 0, even in a view without height, because move_focus and track_mouse take remainders
    // by it.
    return std::max<int>(size.y, 1);
}

int ListView::column_width() const
{
    // The extra cell makes the columns together wider than the view, so they cover it and the last
    // divider falls outside. 30 cells in 3 columns give a width of 11, columns at 0, 11 and 22,
    // and the last divider at 32.
    return std::max(size.x / num_cols + 1, 1);
}

int ListView::item_at(Point local) const
{
    // With 5 rows, a width of 11 and top_item 10, cell (12, 2) lies in column 1 and gives 5 + 2 +
    // 10 = 17.
    return (local.x / column_width()) * rows() + local.y + top_item;
}

std::string ListView::item_text(int, int)
{
    return std::string();
}

bool ListView::is_item_selected(int item)
{
    return item == focused;
}

void ListView::choose_item(int)
{
    // The index is not part of the message; the callers here pass `focused`, which a receiver can
    // read from the list.
    message(owner, EVT_BROADCAST, CMD_LIST_ITEM_CHOSEN, this);
}

void ListView::set_range(int n)
{
    // Stored before the bar is touched: set_params may broadcast a change from inside the call,
    // and the handler clamps against range.
    range = static_cast<int16_t>(std::clamp(n, 0, MAX_ITEMS));
    if (v_bar) {
        if (focused > range)
            focused = 0;
        // An empty list passes -1 as the maximum, which the bar raises to its minimum of 0.
        v_bar->set_params(focused, 0, range - 1, v_bar->page_step, v_bar->arrow_step);
    }
}

void ListView::move_focus(int item)
{
    item = std::clamp(item, 0, MAX_ITEMS);
    focused = static_cast<int16_t>(item);
    // May broadcast a change from inside the call and so re-enter this method through
    // handle_broadcast. The inner call finds the bar already at its value, which ends the
    // recursion. top_item is read only afterwards, to pick up what the inner call set.
    if (v_bar)
        v_bar->set_value(item);
    const int r = rows();
    int top = top_item;
    // Scrolls no further than needed. One column of 5 rows at top 0 shows item 7 with top 3.
    // Several columns keep top on a multiple of the rows: with 2 columns, item 12 gives 12 - 2 - 5
    // = 5, which puts it in the last column.
    if (item < top)
        top = num_cols == 1 ? item : item - item % r;
    else if (item >= top + r * num_cols)
        top = num_cols == 1 ? item - r + 1 : item - item % r - (num_cols - 1) * r;
    top_item = static_cast<int16_t>(std::clamp(top, 0, MAX_ITEMS));
}

void ListView::move_focus_clamped(int item)
{
    if (item < 0)
        item = 0;
    if (item >= range && range > 0)
        item = range - 1;
    if (range != 0)
        move_focus(item);
}

// ---- drawing ---------------------------------------------------------------

void ListView::draw()
{
    // When this is false the focused item falls through to is_item_selected, whose base version
    // still gives it the selected colour.
    const bool active = has_state(STATE_ACTIVE | STATE_SELECTED);
    const uint8_t normal = static_cast<uint8_t>(map_color(active ? COLOR_ACTIVE_TEXT : COLOR_INACTIVE_TEXT));
    const uint8_t focus_colour = static_cast<uint8_t>(map_color(COLOR_FOCUSED));
    const uint8_t selected = static_cast<uint8_t>(map_color(COLOR_SELECTED));
    const uint16_t divider = make_cell(COLUMN_DIVIDER, static_cast<uint8_t>(map_color(COLOR_DIVIDER)));
    const int indent = h_bar ? std::max<int>(h_bar->value, 0) : 0;
    const int width = std::min<int>(size.x, MAX_VIEW_WIDTH);
    const int r = rows();
    const int w = column_width();

    DrawBuffer b;
    for (int i = 0; i < size.y; ++i) {
        for (int j = 0; j < num_cols && j * w < width; ++j) {
            const int item = j * r + i + top_item;
            const int c = j * w;
            uint8_t colour;
            size_t markers;
            if (active && item == focused && range > 0) {
                colour = focus_colour;
                markers = MARKERS_FOCUSED;
                move_cursor(c + 1, i);
            } else if (item < range && is_item_selected(item)) {
                colour = selected;
                markers = MARKERS_SELECTED;
            } else {
                colour = normal;
                markers = MARKERS_NONE;
            }
            fill_cells(b, c, ' ', colour, w);
            if (item < range) {
                // The hidden characters on the left are requested too, then cut off. The size test
                // below keeps substr from starting past the end of a shorter text.
                const std::string t = item_text(item, w + indent);
                if (static_cast<int>(t.size()) > indent)
                    move_text_to_cells(b, c + 1, std::string_view(t).substr(static_cast<size_t>(indent),
                                                                            static_cast<size_t>(w)),
                                       colour);
                if (show_markers) {
                    put_cell(b, c, make_cell(marker_chars[markers], colour));
                    put_cell(b, c + w - 2, make_cell(marker_chars[markers + 1], colour));
                }
            }
            // Written after the text, which may run over this cell; anything beyond it is covered
            // by the next column's fill.
            put_cell(b, c + w - 1, divider);
        }
        write_row(0, i, width, 1, b);
    }
}

// ---- events ----------------------------------------------------------------

void ListView::track_mouse(Event& event)
{
    const int r = rows();
    int old = focused;
    int item = item_at(to_local(event.mouse.where));
    int autos = 0;
    auto focus = [&](int to) {
        const int was_focused = focused;
        const int was_top = top_item;
        move_focus_clamped(to);
        // top_item counts as well: bringing an unmoved focus back into sight also changes the
        // picture.
        if (focused != was_focused || top_item != was_top)
            refresh();
    };
    do {
        if (item != old)
            focus(item);
        old = item;
        const Point m = to_local(event.mouse.where);
        if (contains_mouse(event.mouse.where)) {
            // Only noted here; the next pass, or the call after the loop, moves the focus.
            item = item_at(m);
        } else if (event.what == EVT_MOUSE_AUTO && ++autos == LIST_AUTO_SCROLL_EVENTS) {
            autos = 0;
            if (num_cols == 1) {
                if (m.y < 0)
                    item = focused - 1;
                else if (m.y >= r)
                    item = focused + 1;
            } else if (m.x < 0) {
                // One column to the left is as many items back as there are rows; with 5 rows,
                // from 12 to 7.
                item = focused - r;
            } else if (m.x >= size.x) {
                item = focused + r;
            } else if (m.y < 0) {
                // The top of the focused column: with 5 rows and the focus at 12, item 10.
                item = focused - focused % r;
            } else if (m.y > r) {
                item = focused - focused % r + r - 1;
            }
        }
    } while (wait_mouse_event(event, EVT_MOUSE_MOVE | EVT_MOUSE_AUTO));
    // Applies the item found in the last pass, which the loop ended too early to focus.
    focus(item);
    if (event.mouse.double_click && focused < range)
        choose_item(focused);
    consume_event(event);
}

void ListView::handle_key(Event& event)
{
    const int r = rows();
    const int page = r * num_cols;
    int to;
    if (event.key.char_code() == ' ' && focused < range) {
        choose_item(focused);
        // Read after choose_item, so a focus moved while the choice was handled is kept.
        to = focused;
    } else {
        switch (ctrl_key_to_arrow(event.key.key_code)) {
        case KEY_UP: to = focused - 1; break;
        case KEY_DOWN: to = focused + 1; break;
        case KEY_RIGHT:
            if (num_cols == 1)
                return;
            to = focused + r;
            break;
        case KEY_LEFT:
            if (num_cols == 1)
                return;
            to = focused - r;
            break;
        case KEY_PAGE_DOWN: to = focused + page; break;
        case KEY_PAGE_UP: to = focused - page; break;
        case KEY_HOME: to = top_item; break;
        // The last item in sight: top 20 with a page of 10 gives 29, and a shorter list clamps it
        // to its last item.
        case KEY_END: to = top_item + page - 1; break;
        case KEY_CTRL_PAGE_DOWN: to = range - 1; break;
        case KEY_CTRL_PAGE_UP: to = 0; break;
        default: return;
        }
    }
    const int was_focused = focused;
    const int was_top = top_item;
    move_focus_clamped(to);
    consume_event(event);
    // Without a vertical bar no change notice redraws the list.
    if (focused != was_focused || top_item != was_top)
        refresh();
}

void ListView::handle_broadcast(const Event& event)
{
    const void* from = event.message.info;
    // An absent bar is null too, so a null sender would match it below and v_bar would be read
    // through a null pointer.
    if (!from)
        return;
    switch (event.message.command) {
    case CMD_SCROLL_BAR_CLICKED:
        if (from == h_bar || from == v_bar)
            select();
        break;
    case CMD_SCROLL_BAR_CHANGED:
        if (from == v_bar) {
            move_focus_clamped(v_bar->value);
            // Redraws without comparing: if the notice stems from this list's own move_focus,
            // `focused` already holds the new value.
            refresh();
        } else if (from == h_bar) {
            refresh();
        }
        break;
    default:
        break;
    }
}

void ListView::handle_event(Event& event)
{
    View::handle_event(event);
    switch (event.what) {
    case EVT_MOUSE_DOWN:
        track_mouse(event);
        break;
    case EVT_KEY_DOWN:
        handle_key(event);
        break;
    case EVT_BROADCAST:
        // Tested before OPT_SELECTABLE, so that a list that cannot be selected also forgets a
        // removed bar.
        if (event.message.command == CMD_VIEW_REMOVED)
            drop_bar(static_cast<const View*>(event.message.info));
        else if (options & OPT_SELECTABLE)
            handle_broadcast(event);
        break;
    default:
        break;
    }
}

// ---- state and size --------------------------------------------------------

void ListView::set_state(uint16_t flags, bool enable)
{
    // The base goes first so that has_state below sees the new flags.
    View::set_state(flags, enable);
    if (flags & (STATE_ACTIVE | STATE_SELECTED)) {
        show_bars(h_bar, v_bar, has_state(STATE_ACTIVE));
        // Needed for a change of either flag, as draw picks its colours by both, while the bars
        // follow STATE_ACTIVE alone.
        refresh();
    }
}

void ListView::change_bounds(const Rect& bounds)
{
    View::change_bounds(bounds);
    if (h_bar)
        h_bar->set_step(std::max(size.x / num_cols, 1), 1);
}

} // namespace corvane
