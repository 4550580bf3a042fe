/*
 * Holds subviews in a circular list in which last is the back view and last->next the front one.
 * Linking and unlinking count up a version, by which a running for_each notices that its ring
 * changed. Events enter through handle_event and pass the filter in deliver, while state changes
 * go down through set_state. The group owns its subviews and destroys them before itself.
 */
#include "views/view_group.h"

namespace corvane {

ViewGroup::ViewGroup(const Rect& bounds) : View(bounds)
{
    options |= OPT_SELECTABLE | OPT_BUFFERED;
    clip = extent();
    event_mask = 0xFFFF;
}

ViewGroup::~ViewGroup() = default;

void ViewGroup::destroy()
{
    hide();
    // Each subview takes itself out of the ring; the one in front of the
    // last then becomes the last.
    while (last)
        last->destroy();
    free_cache();
    View::destroy();
}

// ---- the ring --------------------------------------------------------------

View* ViewGroup::at(int index) const
{
    if (index < 1 || !last)
        return nullptr;
    View* p = first();
    // With three subviews, at(3) is the last one, while at(4) meets the last with a step still to
    // go and gives null.
    for (int i = 1; i < index; ++i) {
        if (p == last)
            return nullptr;
        p = p->next;
    }
    return p;
}

int ViewGroup::index_of(const View* v) const
{
    // Positions start at 1, so 0 means not found; count relies on this for an empty group, where
    // last is null.
    if (!v || !last || v->owner != this)
        return 0;
    int i = 1;
    for (const View* p = first(); p != v; p = p->next) {
        if (p == last)
            return 0;
        ++i;
    }
    return i;
}

bool ViewGroup::in_ring(const View* v) const
{
    if (!v || !last)
        return false;
    const View* p = last;
    do {
        if (p == v)
            return true;
        p = p->next;
    } while (p != last);
    return false;
}

View* ViewGroup::first_match(uint16_t state_mask, uint16_t options_mask) const
{
    return first_that([=](const View* v) {
        return (v->state & state_mask) == state_mask && (v->options & options_mask) == options_mask;
    });
}

// ---- membership ------------------------------------------------------------

void ViewGroup::insert(View* v)
{
    insert_before(v, first());
}

void ViewGroup::insert_before(View* v, View* target)
{
    if (!v || v->owner || (target && target->owner != this))
        return;
    if (v->options & OPT_CENTER_X)
        v->origin.x = static_cast<int16_t>((size.x - v->size.x) / 2);
    if (v->options & OPT_CENTER_Y)
        v->origin.y = static_cast<int16_t>((size.y - v->size.y) / 2);
    // Hiding clears the visible flag, so the state is saved first. The view is linked while hidden
    // and shown once it has an owner.
    uint16_t saved = v->state;
    v->hide();
    link_view(v, target);
    if (saved & STATE_VISIBLE)
        v->show();
}

void ViewGroup::link_view(View* v, View* target)
{
    ++ring_version_;
    v->owner = this;
    // This also serves a target at the front: its predecessor is then last, so v becomes
    // last->next, the new front, and last stays as it is.
    if (target) {
        View* t = target->prev();
        v->next = t->next;
        t->next = v;
        return;
    }
    if (!last) {
        v->next = v;
    } else {
        v->next = last->next;
        last->next = v;
    }
    last = v;
}

void ViewGroup::remove(View* v)
{
    if (!v || v->owner != this)
        return;
    uint16_t saved = v->state;
    v->hide();
    // A view that is not selectable keeps the group from picking another
    // current subview when it hides; it must not stay current once it is
    // gone.
    if (current == v)
        set_current(nullptr, SELECT_NORMAL);
    // unlink_view checks the owner, so the owner is cleared only afterwards.
    unlink_view(v);
    v->owner = nullptr;
    v->next = nullptr;
    // The siblings and the group that refer to v (the bars of a scroller,
    // a label's control, a window's frame) forget it now, so nothing points
    // at it once it is destroyed or taken elsewhere. Each hears of it
    // directly rather than through the routing, which may be busy with the
    // event that led to the removal.
    auto tell = [v](View* p) {
        Event gone;
        gone.what = EVT_BROADCAST;
        gone.message.command = CMD_VIEW_REMOVED;
        gone.message.info = v;
        p->handle_event(gone);
    };
    for_each(tell);
    tell(this);
    // There is no owner now; this brings back the visible flag, which insert_before reads if the
    // view is inserted again.
    if (saved & STATE_VISIBLE)
        v->show();
}

void ViewGroup::unlink_view(View* v)
{
    if (!v || !last || v->owner != this)
        return;
    View* p = last;
    while (p->next != v) {
        p = p->next;
        if (p == last)
            return;   // not in the ring
    }
    ++ring_version_;
    p->next = v->next;
    // Here p is the predecessor of v. It equals v only when v was alone, which leaves the ring
    // empty; otherwise it becomes the new back view.
    if (v == last)
        last = (p == v) ? nullptr : p;
}

// ---- focus -----------------------------------------------------------------

void ViewGroup::set_current(View* v, SelectMode mode)
{
    if (v == current)
        return;
    lock();
    bool focused = (state & STATE_FOCUSED) != 0;
    // Focus leaves the old view before its selection does, and reaches the new one after the
    // selection step. It moves only if the group itself is focused. SELECT_ENTER keeps the old
    // view selected, and SELECT_LEAVE does not select the new one.
    if (focused && current)
        current->set_state(STATE_FOCUSED, false);
    if (mode != SELECT_ENTER && current)
        current->set_state(STATE_SELECTED, false);
    if (mode != SELECT_LEAVE && v)
        v->set_state(STATE_SELECTED, true);
    if (focused && v)
        v->set_state(STATE_FOCUSED, true);
    current = v;
    unlock();
}

void ViewGroup::reset_current()
{
    set_current(first_match(STATE_VISIBLE, OPT_SELECTABLE), SELECT_NORMAL);
}

void ViewGroup::select_next(bool forwards)
{
    if (!current)
        return;
    View* p = current;
    // Stops at the next visible, enabled and selectable subview. Coming round to current also ends
    // the loop, so without another candidate current itself is selected again.
    do {
        p = forwards ? p->next : p->prev();
    } while (p != current &&
             !((p->state & (STATE_VISIBLE | STATE_DISABLED)) == STATE_VISIBLE && (p->options & OPT_SELECTABLE)));
    p->select();
}

// ---- events ----------------------------------------------------------------

void ViewGroup::deliver(View* v, Event& event)
{
    // Null comes in when there is no current subview or none lies under the mouse.
    if (!v)
        return;
    // A disabled view misses positional and focused events but can still get the others, such as
    // broadcasts.
    if ((v->state & STATE_DISABLED) && (event.what & (positional_events | focused_events)))
        return;
    if (phase == PHASE_PRE && !(v->options & OPT_PRE_PROCESS))
        return;
    if (phase == PHASE_POST && !(v->options & OPT_POST_PROCESS))
        return;
    if (event.what & v->event_mask)
        v->handle_event(event);
}

void ViewGroup::handle_event(Event& event)
{
    View::handle_event(event);
    // Only the group's own subviews could refer to a view that left it,
    // and they have each been told already.
    if (event.what == EVT_BROADCAST && event.message.command == CMD_VIEW_REMOVED)
        return;
    auto to_each = [&](View* v) { deliver(v, event); };
    // Pre-processing views come first, then the current one, then post-processing views. Because
    // deliver reads event.what anew each time, a handler that zeroes it stops the event for the
    // rest.
    if (event.what & focused_events) {
        phase = PHASE_PRE;
        for_each(to_each);
        phase = PHASE_FOCUSED;
        deliver(current, event);
        phase = PHASE_POST;
        for_each(to_each);
        return;
    }
    // A focused event leaves the phase at PHASE_POST, in which deliver would hold other events
    // back from views without the post-process option.
    phase = PHASE_FOCUSED;
    if (event.what & positional_events) {
        Point where = event.mouse.where;
        // Only the frontmost view under the mouse is tried; if it is disabled, the event does not
        // fall through to the one behind it.
        deliver(first_that([&](const View* v) { return (v->state & STATE_VISIBLE) && v->contains_mouse(where); }),
                event);
    } else {
        for_each(to_each);
    }
}

void ViewGroup::unhandled_event(Event& event)
{
    if (owner)
        owner->unhandled_event(event);
}

// ---- state and other slots -------------------------------------------------

void ViewGroup::set_state(uint16_t flags, bool enable)
{
    View::set_state(flags, enable);
    // The whole word is compared, so only a call with a single flag can reach the subviews here;
    // combined flags take the default branch.
    switch (flags) {
    case STATE_ACTIVE:
    case STATE_DRAGGING:
        lock();
        for_each([=](View* v) { v->set_state(flags, enable); });
        unlock();
        break;
    case STATE_FOCUSED:
        if (current)
            current->set_state(STATE_FOCUSED, enable);
        break;
    case STATE_EXPOSED:
        for_each([=](View* v) {
            if (v->state & STATE_VISIBLE)
                v->set_state(STATE_EXPOSED, enable);
        });
        if (!enable)
            free_cache();
        break;
    default:
        break;
    }
}

uint16_t ViewGroup::help_context()
{
    uint16_t h = current ? current->help_context() : HELP_NONE;
    return h != HELP_NONE ? h : View::help_context();
}

void ViewGroup::reset_cursor()
{
    if (current)
        current->reset_cursor();
}

bool ViewGroup::valid(uint16_t command)
{
    // The search ends at the first subview that refuses, so those behind it are not asked. An
    // empty group is valid.
    return first_that([=](View* v) { return !v->valid(command); }) == nullptr;
}

// ---- data exchange, in insertion order -------------------------------------

uint16_t ViewGroup::data_size()
{
    uint16_t total = 0;
    for_each([&](View* v) { total = static_cast<uint16_t>(total + v->data_size()); });
    return total;
}

void ViewGroup::get_data(void* record)
{
    if (!last)
        return;
    // Since insert puts new views in front, going from last through prev visits the oldest first.
    // Records of 2 and 4 bytes lie at offsets 0 and 2, and set_data must walk the same way to
    // match.
    auto* at = static_cast<uint8_t*>(record);
    View* v = last;
    do {
        v->get_data(at);
        at += v->data_size();
        v = v->prev();
    } while (v != last);
}

void ViewGroup::set_data(const void* record)
{
    if (!last)
        return;
    auto* at = static_cast<const uint8_t*>(record);
    View* v = last;
    do {
        v->set_data(at);
        at += v->data_size();
        v = v->prev();
    } while (v != last);
}

} // namespace corvane
