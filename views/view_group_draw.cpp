// How a group reaches the screen: its cached image, locking so that many
// changes show at once, redrawing its subviews, and following a change of
// its own bounds.
#include "core/memory.h"
#include "views/view_group.h"

namespace corvane {

void ViewGroup::lock()
{
    // A group without a cache has nothing to hold back, so it does not
    // start locking.
    if (cache || lock_count != 0)
        ++lock_count;
}

void ViewGroup::unlock()
{
    if (lock_count == 0)
        return;
    if (--lock_count == 0)
        refresh();
}

void ViewGroup::redraw()
{
    draw_subviews(first(), nullptr);
}

void ViewGroup::draw_subviews(View* p, View* until)
{
    while (p && p != until) {
        p->refresh();
        p = p->next_view();
    }
}

void ViewGroup::get_cache()
{
    if (!(state & STATE_EXPOSED) || !(options & OPT_BUFFERED) || cache)
        return;
    // An image that does not fit in 16 bits would be given a wrapped, too
    // small buffer that the writer then overruns; such a group, like one
    // without extent, draws without a cache.
    long bytes = long(size.x) * size.y * 2;
    if (size.x <= 0 || size.y <= 0 || bytes > 0xFFFF)
        return;
    acquire_cache_buffer(cache, static_cast<uint16_t>(bytes));
}

void ViewGroup::free_cache()
{
    if ((options & OPT_BUFFERED) && cache)
        release_cache_buffer(cache);
}

void ViewGroup::draw()
{
    if (!cache) {
        get_cache();
        if (cache) {
            ++lock_count;
            redraw();
            --lock_count;
        }
    }
    // The subviews' drawing may have cost the cache: look again.
    if (cache) {
        write_cells(0, 0, size.x, size.y, cache_cells());
        return;
    }
    clip = clip_rect();
    redraw();
    clip = extent();
}

void ViewGroup::change_bounds(const Rect& r)
{
    Point d{static_cast<int16_t>(r.b.x - r.a.x - size.x), static_cast<int16_t>(r.b.y - r.a.y - size.y)};
    if (d == Point{0, 0}) {
        set_bounds(r);
        refresh();
        return;
    }
    free_cache();
    set_bounds(r);
    clip = extent();
    get_cache();
    lock();
    for_each([&](View* v) {
        Rect bounds;
        v->calc_bounds(bounds, d);
        v->change_bounds(bounds);
    });
    unlock();
}

} // namespace corvane
