// Showing and hiding a view, its hardware cursor, and its place in the
// stacking order of its owner's subviews.
#include "views/view.h"

#include "core/screen.h"
#include "platform/pc.h"
#include "views/view_group.h"

namespace corvane {

namespace {
constexpr uint8_t INT_VIDEO = 0x10;
constexpr uint8_t BLOCK_CURSOR_END = 7;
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

void View::move_cursor(int x, int y)
{
    cursor = Point{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    sync_cursor();
}

void View::sync_cursor()
{
    // The machine has one hardware cursor, so a view without the focus only records its position
    // here; touching the cursor would take it from the focused view.
    if (state & STATE_FOCUSED)
        reset_cursor();
}

// ---- stacking order --------------------------------------------------------

void View::select()
{
    // A view already at the front returns early from put_in_front_of, so this path then changes
    // neither the order nor the current subview.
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
    // The ring closes on itself: last->next is the front view, so without this test a walk from
    // front to back would never end.
    if (!owner || this == owner->last)
        return nullptr;
    return next;
}

// The ring has no backward links, so this walks all the way round. The front view gets the back
// one, and a lone subview gets itself.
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
    // exec_view sets modal_top for the length of a run, and it wins over the owner chain.
    if (modal_top)
        return modal_top;
    for (View* v = this; v; v = v->owner)
        if (v->state & STATE_MODAL)
            return v;
    return nullptr;
}

// A null target means the back of the order. The target must be a sibling; a move that would
// change nothing returns at once.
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
    // With the order A B C D, moving B in front of D starts at D and never meets C, so behind
    // becomes the target: backwards. Moving C in front of A meets D, so behind stays D: forwards.
    if (behind) {
        View* p = target;
        while (p && p != behind)
            p = p->next_view();
        if (!p)
            behind = target;
    }
    View* passed = next_view();
    // With the bit clear the writer no longer lets this view cut the rows of those behind it.
    // draw_hide must run before the unlinking, since it finds the views to redraw through the old
    // next link.
    state = static_cast<uint16_t>(state & ~STATE_VISIBLE);
    if (behind == target)
        draw_hide(behind);
    g->unlink_view(this);
    g->link_view(this, target);
    state |= STATE_VISIBLE;
    if (behind != target)
        draw_show(behind);
    else
        draw_shadows_of(passed);
    if (options & OPT_SELECTABLE)
        g->reset_current();
}

void View::draw_shadows_of(View* first)
{
    // It was drawn while those views lay behind it, so without their shadows.
    if (shadow_size == Point{0, 0})
        return;
    Rect dark;
    bool any = false;
    // After a backward move the views from first up to this one are those it passed, and they now
    // lie in front.
    for (View* p = first; p && p != this; p = p->next_view()) {
        if ((p->state & (STATE_VISIBLE | STATE_SHADOW)) != (STATE_VISIBLE | STATE_SHADOW))
            continue;
        Rect r = p->bounds();
        r.b += shadow_size;
        if (any)
            dark.union_with(r);
        else
            dark = r;
        any = true;
    }
    if (!any)
        return;
    dark.intersect(bounds());
    if (dark.is_empty())
        return;
    // Rows are clipped to the owner's clip as they climb, so only the darkened part is rewritten;
    // the full extent must be restored for later drawing.
    owner->clip.intersect(dark);
    refresh();
    owner->clip = owner->extent();
}

// ---- hardware cursor -------------------------------------------------------

void View::reset_cursor()
{
    bool shown = has_state(STATE_VISIBLE | STATE_CURSOR_VISIBLE | STATE_FOCUSED);
    int x = cursor.x;
    int y = cursor.y;
    // Each round tests the position in v's coordinates, then moves it into the owner's; at the
    // topmost view it is a screen position.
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

    if (!shown) {
        set_bios_cursor_shape(CURSOR_SHAPE_HIDDEN);
        return;
    }
    pc::Regs r;
    r.ax = 0x0200;
    r.bx = 0;
    // The BIOS takes the row in the high byte and the column in the low one: column 10, row 5
    // gives 0x050A.
    r.dx = static_cast<uint16_t>(((y & 0xFF) << 8) | (x & 0xFF));
    pc::int86(INT_VIDEO, r);

    uint16_t shape = default_cursor_shape;
    if (state & STATE_CURSOR_INSERT) {
        uint8_t end = static_cast<uint8_t>(shape);
        shape = end == 0 ? BLOCK_CURSOR_END : end;
    }
    set_bios_cursor_shape(shape);
}

} // namespace corvane
