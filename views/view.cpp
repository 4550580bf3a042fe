/*
 * Gives every view its basic behaviour: loading and storing, default answers for the virtual
 * operations, and conversion between own, owner and global coordinates. Changes of state meet in
 * set_state, which sets the bits and, if the view has an owner, turns them into redraws, cursor
 * updates or focus broadcasts. Derived classes call these versions first and add their own
 * reactions.
 */
#include "views/view.h"

#include <algorithm>

#include "objects/stream.h"
#include "views/view_group.h"

namespace corvane {

namespace {
constexpr uint16_t INITIAL_EVENT_MASK = EVT_MOUSE_DOWN | EVT_KEY_DOWN | EVT_COMMAND;
constexpr Point NO_SIZE_LIMIT{0x7FFF, 0x7FFF};
}

View::View(const Rect& bounds)
{
    state = STATE_VISIBLE;
    set_bounds(bounds);
    drag_mode = DRAG_LIMIT_LO_Y;
    help_ctx = HELP_NONE;
    event_mask = INITIAL_EVENT_MASK;
}

View::View(Stream& s)
{
    // The fields must be read in the order in which store writes them: six 16-bit coordinates, two
    // bytes and four 16-bit words make up the 22 bytes.
    origin.x = s.read_int16();
    origin.y = s.read_int16();
    size.x = s.read_int16();
    size.y = s.read_int16();
    cursor.x = s.read_int16();
    cursor.y = s.read_int16();
    grow_mode = s.read8();
    drag_mode = s.read8();
    help_ctx = s.read16();
    state = s.read16();
    options = s.read16();
    event_mask = s.read16();
}

View::~View() = default;

void View::store(Stream& s) const
{
    s.write_int16(origin.x);
    s.write_int16(origin.y);
    s.write_int16(size.x);
    s.write_int16(size.y);
    s.write_int16(cursor.x);
    s.write_int16(cursor.y);
    s.write8(grow_mode);
    s.write8(drag_mode);
    s.write16(help_ctx);
    s.write16(static_cast<uint16_t>(state & STATE_STORED_MASK));
    s.write16(options);
    s.write16(event_mask);
}

// ---- virtual operations ----------------------------------------------------

void View::destroy()
{
    // The order matters: set_state reacts to hiding only while the view has an owner, and remove
    // still works on the live object.
    hide();
    if (owner)
        owner->remove(this);
    delete this;
}

void View::change_bounds(const Rect& bounds)
{
    set_bounds(bounds);
    refresh();
}

uint16_t View::data_size()
{
    return 0;
}

void View::draw()
{
    DrawBuffer b;
    b.fill(make_cell(' ', static_cast<uint8_t>(map_color(1))));
    // The buffer holds the widest row a view may write; a wider view (a
    // loaded or placed one is not limited) still reads only the buffer.
    write_row(0, 0, std::min<int>(size.x, MAX_VIEW_WIDTH), size.y, b);
}

void View::end_modal(uint16_t command)
{
    // A plain view has no loop of its own to end; the guard keeps a modal
    // plain view from handing the request to itself for ever.
    View* top = top_view();
    if (top && top != this)
        top->end_modal(command);
}

uint16_t View::execute()
{
    return CMD_CANCEL;
}

void View::get_data(void*)
{
}

void View::get_event(Event& event)
{
    if (owner)
        owner->get_event(event);
}

uint16_t View::help_context()
{
    return (state & STATE_DRAGGING) ? HELP_DRAGGING : help_ctx;
}

Palette View::palette()
{
    return Palette();
}

void View::handle_event(Event& event)
{
    // The click that selects a view is used up by doing so, unless OPT_FIRST_CLICK lets it go on
    // to the handling of the derived class.
    if (event.what == EVT_MOUSE_DOWN && !(state & (STATE_SELECTED | STATE_DISABLED)) &&
        (options & OPT_SELECTABLE)) {
        select();
        if (!(options & OPT_FIRST_CLICK))
            consume_event(event);
    }
}

void View::put_event(const Event& event)
{
    if (owner)
        owner->put_event(event);
}

void View::set_data(const void*)
{
}

void View::set_state(uint16_t flags, bool enable)
{
    if (enable)
        state |= flags;
    else
        state = static_cast<uint16_t>(state & ~flags);
    if (!owner)
        return;
    // The reactions compare the whole argument, so combined flags only
    // change the bits.
    switch (flags) {
    case STATE_VISIBLE:
        // Inside an exposed owner, exposure follows visibility. The nested call passes that flag
        // alone, so that a group reaches its own case for it and hands the change on to its
        // subviews.
        if (owner->state & STATE_EXPOSED)
            set_state(STATE_EXPOSED, enable);
        if (enable)
            draw_show(nullptr);
        else
            draw_hide(nullptr);
        // Showing or hiding a selectable view can change which one is the first visible candidate,
        // so the owner chooses its current subview again.
        if (options & OPT_SELECTABLE)
            owner->reset_current();
        break;
    case STATE_CURSOR_VISIBLE:
    case STATE_CURSOR_INSERT:
        sync_cursor();
        break;
    case STATE_SHADOW:
        draw_beneath(true, nullptr);
        break;
    case STATE_FOCUSED:
        reset_cursor();
        // The view goes along as the info pointer, which tells the receivers whose focus changed.
        message(owner, EVT_BROADCAST, enable ? CMD_RECEIVED_FOCUS : CMD_RELEASED_FOCUS, this);
        break;
    default:
        break;
    }
}

void View::size_limits(Point& min, Point& max)
{
    min = Point{0, 0};
    // place clamps to these limits, so by default a view cannot be placed larger than its owner.
    max = owner ? owner->size : NO_SIZE_LIMIT;
}

bool View::valid(uint16_t)
{
    return true;
}

// ---- geometry --------------------------------------------------------------

Rect View::bounds() const
{
    return Rect(origin, origin + size);
}

Rect View::extent() const
{
    return Rect(0, 0, size.x, size.y);
}

Rect View::clip_rect() const
{
    Rect r = bounds();
    // The owner's clip is in the owner's coordinates, so the rectangles are intersected there and
    // the result is shifted afterwards. A view at column 10, 20 wide, under a clip that ends at 25
    // gets 0 to 15 in its own columns.
    if (owner)
        r.intersect(owner->clip);
    r.move(-origin.x, -origin.y);
    return r;
}

void View::set_bounds(const Rect& r)
{
    // Only records the rectangle; change_bounds adds the redraw, and place also repaints the area
    // the view has left.
    origin = r.a;
    size = r.b - r.a;
}

void View::move_to(int x, int y)
{
    place(Rect(x, y, x + size.x, y + size.y));
}

Point View::to_global(Point p) const
{
    // The view's own origin counts too: the point (1, 1) of a view at (5, 2) in an ownerless group
    // at (10, 3) becomes (16, 6).
    for (const View* v = this; v; v = v->owner)
        p += v->origin;
    return p;
}

Point View::to_local(Point p) const
{
    for (const View* v = this; v; v = v->owner)
        p -= v->origin;
    return p;
}

bool View::contains_mouse(Point p) const
{
    return extent().contains(to_local(p));
}

} // namespace corvane
