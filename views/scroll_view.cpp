/*
 * Keeps a content offset in step with two optional scroll bars, whose values lead. Scrolling moves
 * only the bars; their change broadcast comes back through the event handler, which takes over the
 * offset and shifts the cursor. Changes made together raise a nesting lock count, under which a
 * redraw is only noted, to be made when the count is back at zero.
 */
#include "views/scroll_view.h"

#include <algorithm>

#include "objects/stream.h"
#include "views/scroll_bar.h"

namespace corvane {

namespace {

// Colour 1 is the normal text, 2 the selected text.
constexpr uint8_t SCROLL_VIEW_PALETTE[] = {2, 6, 7};

// A page moves by the view's size less the line that stays in sight, and
// never by nothing, even in a view one cell high.
int page_of(int view_size)
{
    return std::max(view_size - 1, 1);
}

// A view larger than its content gives a negative top, which std::clamp must not get as its upper
// bound. Content 5 wide in a view of 20 gives -15, raised to 0.
int16_t clamp_coordinate(int16_t v, int top)
{
    return static_cast<int16_t>(std::clamp<int>(v, 0, std::max(top, 0)));
}

} // namespace

ScrollView::ScrollView(const Rect& bounds, ScrollBar* h_bar_, ScrollBar* v_bar_)
    : View(bounds), h_bar(h_bar_), v_bar(v_bar_)
{
    options |= OPT_SELECTABLE;
    event_mask |= EVT_BROADCAST;
}

ScrollView::ScrollView(Stream& s) : View(s)
{
    // The order is the one store writes. A loading group fills in the bars later, so their values
    // cannot be used here.
    read_peer_ref(s, h_bar);
    read_peer_ref(s, v_bar);
    delta.x = s.read_int16();
    delta.y = s.read_int16();
    limit.x = s.read_int16();
    limit.y = s.read_int16();
    // Stored content offsets are only ever what the bars allowed: inside
    // the content, which itself is never of negative size.
    limit.x = std::max<int16_t>(limit.x, 0);
    limit.y = std::max<int16_t>(limit.y, 0);
    delta.x = clamp_coordinate(delta.x, limit.x - size.x);
    delta.y = clamp_coordinate(delta.y, limit.y - size.y);
}

void ScrollView::store(Stream& s) const
{
    View::store(s);
    write_peer_ref(s, h_bar);
    write_peer_ref(s, v_bar);
    s.write_int16(delta.x);
    s.write_int16(delta.y);
    s.write_int16(limit.x);
    s.write_int16(limit.y);
}

Palette ScrollView::palette()
{
    return Palette(SCROLL_VIEW_PALETTE);
}

void ScrollView::drop_bar(const View* bar)
{
    if (h_bar == bar)
        h_bar = nullptr;
    if (v_bar == bar)
        v_bar = nullptr;
}

// ---- scrolling -------------------------------------------------------------

void ScrollView::check_draw()
{
    if (draw_lock == 0 && draw_pending) {
        draw_pending = false;
        refresh();
    }
}

void ScrollView::scroll_to(int x, int y)
{
    ++draw_lock;
    if (h_bar)
        h_bar->set_value(x);
    if (v_bar)
        v_bar->set_value(y);
    --draw_lock;
    check_draw();
}

void ScrollView::set_limit(int x, int y)
{
    limit.x = static_cast<int16_t>(std::clamp(x, 0, 0x7FFF));
    limit.y = static_cast<int16_t>(std::clamp(y, 0, 0x7FFF));
    ++draw_lock;
    // Content 100 wide in a view 20 wide gives a range of 0 to 80 and a page of 19.
    if (h_bar)
        h_bar->set_params(h_bar->value, 0, limit.x - size.x, page_of(size.x), 1);
    if (v_bar)
        v_bar->set_params(v_bar->value, 0, limit.y - size.y, page_of(size.y), 1);
    --draw_lock;
    check_draw();
}

void ScrollView::follow_bars()
{
    const Point d{h_bar ? h_bar->value : int16_t{0}, v_bar ? v_bar->value : int16_t{0}};
    if (d == delta)
        return;
    // Needs the old delta, so it comes before the assignment. Cursor 5 at offset 10 is content
    // column 15; at offset 12 the cursor becomes 3.
    move_cursor(cursor.x + delta.x - d.x, cursor.y + delta.y - d.y);
    delta = d;
    if (draw_lock != 0)
        draw_pending = true;
    else
        refresh();
}

// ---- view slots ------------------------------------------------------------

void ScrollView::change_bounds(const Rect& bounds)
{
    set_bounds(bounds);
    ++draw_lock;
    // The limit stays the same, but the bars' ranges depend on the new size. The outer lock keeps
    // set_limit from drawing before the refresh below.
    set_limit(limit.x, limit.y);
    --draw_lock;
    draw_pending = false;
    refresh();
}

void ScrollView::handle_event(Event& event)
{
    View::handle_event(event);
    if (event.what == EVT_BROADCAST && event.message.command == CMD_VIEW_REMOVED)
        drop_bar(static_cast<const View*>(event.message.info));
    // An absent bar is null, so without the null test a broadcast carrying no sender would match
    // it.
    if (event.what == EVT_BROADCAST && event.message.command == CMD_SCROLL_BAR_CHANGED &&
        event.message.info != nullptr && (event.message.info == h_bar || event.message.info == v_bar))
        follow_bars();
}

void ScrollView::set_state(uint16_t flags, bool enable)
{
    View::set_state(flags, enable);
    if (flags & (STATE_ACTIVE | STATE_SELECTED))
        show_bars(h_bar, v_bar, has_state(STATE_ACTIVE | STATE_SELECTED));
}

} // namespace corvane
