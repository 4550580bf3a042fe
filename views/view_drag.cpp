// Where a view goes: its bounds after the owner's size changed, placing it
// with its size limits, and moving or resizing it interactively by mouse or
// keyboard.
#include <algorithm>

#include "core/keys.h"
#include "platform/bios_data.h"
#include "platform/pc.h"
#include "views/view.h"
#include "views/view_group.h"

namespace corvane {

namespace {

// One edge of the bounds following the owner: by the same amount, or in
// proportion to the old and new owner size, in the machine's 16-bit
// arithmetic. An owner that had no extent in that axis gives no proportion,
// so the edge then stays where it is.
int16_t grow_edge(int16_t c, int16_t s, int16_t d, bool relative)
{
    if (!relative)
        return static_cast<int16_t>(c + d);
    int16_t old_size = static_cast<int16_t>(s - d);
    if (old_size == 0)
        return c;
    int16_t half = static_cast<int16_t>(static_cast<uint16_t>(old_size) >> 1);
    int16_t scaled = static_cast<int16_t>(c * s + half);
    return static_cast<int16_t>(scaled / old_size);
}

int16_t clamp16(int v, int lo, int hi)
{
    return static_cast<int16_t>(std::min(std::max(v, lo), hi));
}

// Limits, sizes and the placement of one step of a drag.
struct DragLimits {
    uint8_t mode;
    Rect limits;
    Point min_size;
    Point max_size;
};

void apply_drag(View& v, const DragLimits& d, Point p, Point s)
{
    s.x = clamp16(s.x, d.min_size.x, d.max_size.x);
    s.y = clamp16(s.y, d.min_size.y, d.max_size.y);
    // At least one column and one row stay inside the limits.
    p.x = static_cast<int16_t>(std::min(std::max<int>(p.x, d.limits.a.x - s.x + 1), d.limits.b.x - 1));
    p.y = static_cast<int16_t>(std::min(std::max<int>(p.y, d.limits.a.y - s.y + 1), d.limits.b.y - 1));
    if (d.mode & DRAG_LIMIT_LO_X)
        p.x = std::max(p.x, d.limits.a.x);
    if (d.mode & DRAG_LIMIT_LO_Y)
        p.y = std::max(p.y, d.limits.a.y);
    if (d.mode & DRAG_LIMIT_HI_X)
        p.x = static_cast<int16_t>(std::min<int>(p.x, d.limits.b.x - s.x));
    if (d.mode & DRAG_LIMIT_HI_Y)
        p.y = static_cast<int16_t>(std::min<int>(p.y, d.limits.b.y - s.y));
    v.place(Rect(p.x, p.y, p.x + s.x, p.y + s.y));
}

bool shift_held()
{
    return (pc::peek8(pc::BDA_SHIFT_FLAGS) & (SHIFT_FLAG_LEFT_SHIFT | SHIFT_FLAG_RIGHT_SHIFT)) != 0;
}

// A cursor step moves without Shift and resizes with it, each only where
// the drag mode allows.
void drag_step(uint8_t mode, Point& p, Point& s, int dx, int dy)
{
    bool shift = shift_held();
    if ((mode & DRAG_MOVE) && !shift)
        p += Point{static_cast<int16_t>(dx), static_cast<int16_t>(dy)};
    else if ((mode & DRAG_GROW) && shift)
        s += Point{static_cast<int16_t>(dx), static_cast<int16_t>(dy)};
}

} // namespace

void View::calc_bounds(Rect& r, Point delta)
{
    r = bounds();
    bool relative = (grow_mode & GROW_REL) != 0;
    Point s = owner ? owner->size : size;
    if (grow_mode & GROW_LO_X)
        r.a.x = grow_edge(r.a.x, s.x, delta.x, relative);
    if (grow_mode & GROW_HI_X)
        r.b.x = grow_edge(r.b.x, s.x, delta.x, relative);
    if (r.b.x - r.a.x > MAX_VIEW_WIDTH)
        r.b.x = static_cast<int16_t>(r.a.x + MAX_VIEW_WIDTH);
    if (grow_mode & GROW_LO_Y)
        r.a.y = grow_edge(r.a.y, s.y, delta.y, relative);
    if (grow_mode & GROW_HI_Y)
        r.b.y = grow_edge(r.b.y, s.y, delta.y, relative);
}

void View::place(Rect r)
{
    Point min;
    Point max;
    size_limits(min, max);
    r.b.x = static_cast<int16_t>(r.a.x + clamp16(r.b.x - r.a.x, min.x, max.x));
    r.b.y = static_cast<int16_t>(r.a.y + clamp16(r.b.y - r.a.y, min.y, max.y));
    Rect old = bounds();
    if (r.equals(old))
        return;
    change_bounds(r);
    if (owner && (state & STATE_VISIBLE)) {
        if (state & STATE_SHADOW) {
            old.union_with(r);
            old.b += shadow_size;
        }
        draw_beneath_rect(old, nullptr);
    }
}

void View::drag(Event& event, uint8_t mode, const Rect& limits, Point min_size, Point max_size)
{
    // Without an owner there is neither an event source nor a place to move in.
    if (!owner)
        return;
    DragLimits d{mode, limits, min_size, max_size};
    set_state(STATE_DRAGGING, true);
    if (event.what == EVT_MOUSE_DOWN) {
        if (mode & DRAG_MOVE) {
            Point offset = origin - event.mouse.where;
            do {
                apply_drag(*this, d, event.mouse.where + offset, size);
            } while (wait_mouse_event(event, EVT_MOUSE_MOVE));
        } else {
            Point offset = size - event.mouse.where;
            do {
                apply_drag(*this, d, origin, event.mouse.where + offset);
            } while (wait_mouse_event(event, EVT_MOUSE_MOVE));
        }
    } else {
        Rect saved = bounds();
        do {
            Point p = origin;
            Point s = size;
            wait_key_event(event);
            switch (event.key.scan_code()) {
            case KEY_LEFT >> 8:
                drag_step(mode, p, s, -1, 0);
                break;
            case KEY_RIGHT >> 8:
                drag_step(mode, p, s, 1, 0);
                break;
            case KEY_UP >> 8:
                drag_step(mode, p, s, 0, -1);
                break;
            case KEY_DOWN >> 8:
                drag_step(mode, p, s, 0, 1);
                break;
            case KEY_CTRL_LEFT >> 8:
                drag_step(mode, p, s, -8, 0);
                break;
            case KEY_CTRL_RIGHT >> 8:
                drag_step(mode, p, s, 8, 0);
                break;
            // The jumps to an edge move the view, so only a mode that
            // allows moving makes them.
            case KEY_HOME >> 8:
                if (mode & DRAG_MOVE)
                    p.x = limits.a.x;
                break;
            case KEY_END >> 8:
                if (mode & DRAG_MOVE)
                    p.x = static_cast<int16_t>(limits.b.x - s.x);
                break;
            case KEY_PAGE_UP >> 8:
                if (mode & DRAG_MOVE)
                    p.y = limits.a.y;
                break;
            case KEY_PAGE_DOWN >> 8:
                if (mode & DRAG_MOVE)
                    p.y = static_cast<int16_t>(limits.b.y - s.y);
                break;
            default:
                break;
            }
            apply_drag(*this, d, p, s);
        } while (event.key.key_code != KEY_ENTER && event.key.key_code != KEY_ESC);
        if (event.key.key_code == KEY_ESC)
            place(saved);
    }
    set_state(STATE_DRAGGING, false);
}

} // namespace corvane
