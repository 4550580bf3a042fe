#include "views/view.h"

#include "core/screen.h"
#include "objects/stream.h"
#include "platform/pc.h"
#include "views/view_group.h"

namespace corvane {

namespace {
constexpr uint16_t INITIAL_EVENT_MASK = EVT_MOUSE_DOWN | EVT_KEY_DOWN | EVT_COMMAND;
constexpr Point NO_SIZE_LIMIT{0x7FFF, 0x7FFF};

constexpr uint8_t INT_VIDEO = 0x10;
constexpr uint16_t CURSOR_HIDDEN = 0x2000;
constexpr uint8_t BLOCK_CURSOR_END = 7;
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
    write_row(0, 0, size.x, size.y, b);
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
        if (owner->state & STATE_EXPOSED)
            set_state(STATE_EXPOSED, enable);
        if (enable)
            draw_show(nullptr);
        else
            draw_hide(nullptr);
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
        message(owner, EVT_BROADCAST, enable ? CMD_RECEIVED_FOCUS : CMD_RELEASED_FOCUS, this);
        break;
    default:
        break;
    }
}

void View::size_limits(Point& min, Point& max)
{
    min = Point{0, 0};
    max = owner ? owner->size : NO_SIZE_LIMIT;
}

bool View::valid(uint16_t)
{
    return true;
}

void View::reset_cursor()
{
    bool shown = has_state(STATE_VISIBLE | STATE_CURSOR_VISIBLE | STATE_FOCUSED);
    int x = cursor.x;
    int y = cursor.y;
    for (const View* v = this; shown;) {
        if (x < 0 || x >= v->size.x || y < 0 || y >= v->size.y) {
            shown = false;
            break;
        }
        x += v->origin.x;
        y += v->origin.y;
        const ViewGroup* g = v->owner;
        if (!g)
            break;
        if (!(g->state & STATE_VISIBLE)) {
            shown = false;
            break;
        }
        Point p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
        for (const View* w = g->first(); w != v; w = w->next) {
            if ((w->state & STATE_VISIBLE) && w->bounds().contains(p)) {
                shown = false;
                break;
            }
        }
        v = g;
    }

    pc::Regs r;
    if (!shown) {
        r.ax = 0x0100;
        r.cx = CURSOR_HIDDEN;
        pc::int86(INT_VIDEO, r);
        return;
    }
    r.ax = 0x0200;
    r.bx = 0;
    r.dx = static_cast<uint16_t>(((y & 0xFF) << 8) | (x & 0xFF));
    pc::int86(INT_VIDEO, r);

    uint16_t shape = default_cursor_shape;
    if (state & STATE_CURSOR_INSERT) {
        uint8_t end = static_cast<uint8_t>(shape);
        shape = end == 0 ? BLOCK_CURSOR_END : end;
    }
    pc::Regs s;
    s.ax = 0x0100;
    s.cx = shape;
    pc::int86(INT_VIDEO, s);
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
    if (owner)
        r.intersect(owner->clip);
    r.move(-origin.x, -origin.y);
    return r;
}

void View::set_bounds(const Rect& r)
{
    origin = r.a;
    size = r.b - r.a;
}

void View::move_to(int x, int y)
{
    place(Rect(x, y, x + size.x, y + size.y));
}

Point View::to_global(Point p) const
{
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

// ---- state -----------------------------------------------------------------

void View::show()
{
    if (!(state & STATE_VISIBLE))
        set_state(STATE_VISIBLE, true);
}

void View::hide()
{
    if (state & STATE_VISIBLE)
        set_state(STATE_VISIBLE, false);
}

void View::show_cursor()
{
    set_state(STATE_CURSOR_VISIBLE, true);
}

void View::hide_cursor()
{
    set_state(STATE_CURSOR_VISIBLE, false);
}

void View::use_block_cursor()
{
    set_state(STATE_CURSOR_INSERT, true);
}

void View::use_normal_cursor()
{
    set_state(STATE_CURSOR_INSERT, false);
}

void View::move_cursor(int x, int y)
{
    cursor = Point{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    sync_cursor();
}

void View::sync_cursor()
{
    if (state & STATE_FOCUSED)
        reset_cursor();
}

// ---- stacking order --------------------------------------------------------

void View::select()
{
    if (options & OPT_TOP_SELECT)
        bring_to_front();
    else if (owner)
        owner->set_current(this, SELECT_NORMAL);
}

void View::bring_to_front()
{
    if (owner)
        put_in_front_of(owner->first());
}

View* View::next_view() const
{
    if (!owner || this == owner->last)
        return nullptr;
    return next;
}

View* View::prev() const
{
    if (!next)
        return nullptr;
    const View* p = this;
    while (p->next != this)
        p = p->next;
    return const_cast<View*>(p);
}

View* View::top_view()
{
    if (modal_top)
        return modal_top;
    for (View* v = this; v; v = v->owner)
        if (v->state & STATE_MODAL)
            return v;
    return nullptr;
}

void View::put_in_front_of(View* target)
{
    if (!owner || target == this || next_view() == target || (target && target->owner != owner))
        return;
    ViewGroup* g = owner;
    if (!(state & STATE_VISIBLE)) {
        g->unlink_view(this);
        g->link_view(this, target);
        return;
    }
    // The view just behind it; if the target does not lie in front of that
    // one, the view moves backwards. A view at the back can only move forwards.
    View* behind = next_view();
    if (behind) {
        View* p = target;
        while (p && p != behind)
            p = p->next_view();
        if (!p)
            behind = target;
    }
    state = static_cast<uint16_t>(state & ~STATE_VISIBLE);
    if (behind == target)
        draw_hide(behind);
    g->unlink_view(this);
    g->link_view(this, target);
    state |= STATE_VISIBLE;
    if (behind != target)
        draw_show(behind);
    if (options & OPT_SELECTABLE)
        g->reset_current();
}

// ---- commands --------------------------------------------------------------

bool View::is_command_enabled(uint16_t command)
{
    return command > 255 || current_commands.has(command);
}

void View::enable_commands(const CommandSet& set)
{
    if (!current_commands.contains_all(set))
        commands_changed = true;
    current_commands.enable_cmd(set);
}

void View::disable_commands(const CommandSet& set)
{
    if (current_commands.intersects(set))
        commands_changed = true;
    current_commands.disable_cmd(set);
}

void View::set_commands(const CommandSet& set)
{
    if (!(set == current_commands))
        commands_changed = true;
    current_commands = set;
}

CommandSet View::get_commands()
{
    return current_commands;
}

// ---- colours ---------------------------------------------------------------

uint16_t View::map_color(uint16_t color)
{
    auto map_one = [this](uint8_t index) -> uint8_t {
        if (index == 0)
            return error_attr;
        for (View* v = this; v; v = v->owner) {
            Palette p = v->palette();
            if (!p.is_present())
                continue;
            if (index > p.length())
                return error_attr;
            index = p.at(index);
            if (index == 0)
                return error_attr;
        }
        return index;
    };
    uint8_t high = static_cast<uint8_t>(color >> 8);
    uint8_t low = map_one(static_cast<uint8_t>(color));
    if (high != 0)
        high = map_one(high);
    return static_cast<uint16_t>((high << 8) | low);
}

// ---- events ----------------------------------------------------------------

void View::consume_event(Event& event)
{
    event.what = EVT_NOTHING;
    event.message.info = this;
}

void View::wait_key_event(Event& event)
{
    do {
        get_event(event);
    } while (event.what != EVT_KEY_DOWN);
}

bool View::wait_mouse_event(Event& event, uint16_t mask)
{
    do {
        get_event(event);
    } while (!(event.what & (mask | EVT_MOUSE_UP)));
    return event.what != EVT_MOUSE_UP;
}

View* message(View* receiver, uint16_t what, uint16_t command, void* info)
{
    if (!receiver)
        return nullptr;
    Event e;
    e.what = what;
    e.message.command = command;
    e.message.info = info;
    receiver->handle_event(e);
    if (e.what == EVT_NOTHING)
        return static_cast<View*>(e.message.info);
    return nullptr;
}

} // namespace corvane
