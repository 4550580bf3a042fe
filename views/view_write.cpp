// The write engine: a row of cells climbs from the view through its owners,
// clipped at every level, cut by the siblings in front, darkened by their
// shadows, stored into every cached image on the way and finally into the
// screen. Also the exposure test and the small redraws built on it.
#include <algorithm>
#include <cstring>

#include "core/event_manager.h"
#include "core/screen.h"
#include "platform/pc.h"
#include "views/view.h"
#include "views/view_group.h"
#include "views/write_engine.h"

namespace corvane {

namespace {

// A piece [x1, x2) of row y in the coordinates of the current level; source
// cell 0 belongs to column s. `dark` counts the shadows over the piece.
struct Piece {
    int y;
    int x1;
    int x2;
    int s;
    int dark;
};

bool is_screen(const void* cache)
{
    return cache == screen_image();
}

void copy_cells(uint16_t* dest, const uint16_t* src, int count, bool dark)
{
    if (!dark) {
        std::memcpy(dest, src, static_cast<size_t>(count) * sizeof(uint16_t));
        return;
    }
    uint16_t attr = static_cast<uint16_t>(shadow_attr << 8);
    for (int i = 0; i < count; ++i)
        dest[i] = static_cast<uint16_t>((src[i] & 0x00FF) | attr);
}

class RowWriter {
public:
    explicit RowWriter(const uint16_t* source) : source_(source) {}

    // Takes a piece in T's coordinates one level up, to T's owner.
    void climb(const View* t, Piece p)
    {
        if (!(t->state & STATE_VISIBLE) || !t->owner)
            return;
        const ViewGroup* g = t->owner;
        p.y += t->origin.y;
        p.x1 += t->origin.x;
        p.x2 += t->origin.x;
        p.s += t->origin.x;
        if (p.y < g->clip.a.y || p.y >= g->clip.b.y)
            return;
        p.x1 = std::max<int>(p.x1, g->clip.a.x);
        p.x2 = std::min<int>(p.x2, g->clip.b.x);
        if (p.x1 >= p.x2)
            return;
        through_siblings(g, t, g->first(), p);
    }

private:
    // Runs the piece past the visible siblings from W up to (not including)
    // T; parts that split off go on from the sibling after W on their own.
    void through_siblings(const ViewGroup* g, const View* t, const View* w, Piece p)
    {
        for (; w != t; w = w->next) {
            if (!(w->state & STATE_VISIBLE))
                continue;
            int ay = w->origin.y;
            int by = ay + w->size.y;
            if (p.y < ay)
                continue;
            int ax = w->origin.x;
            int bx = ax + w->size.x;
            bool shadow = (w->state & STATE_SHADOW) != 0;
            if (p.y < by) {
                if (p.x1 < ax) {
                    if (p.x2 <= ax)
                        continue;
                    split_off(g, t, w, p, ax, 0);
                }
                if (p.x1 < bx) {
                    if (p.x2 <= bx)
                        return;
                    p.x1 = bx;
                }
                if (shadow && p.y >= ay + shadow_size.y)
                    darken_up_to(g, t, w, p, bx + shadow_size.x);
            } else if (shadow && p.y < by + shadow_size.y) {
                int f = ax + shadow_size.x;
                if (p.x2 <= f)
                    continue;
                if (p.x1 < f)
                    split_off(g, t, w, p, f, 0);
                darken_up_to(g, t, w, p, bx + shadow_size.x);
            }
        }
        store(g, p);
        if (g->lock_count != 0)
            return;
        climb(g, p);
    }

    // [x1, at) leaves the piece with `extra` more shadows; the piece keeps [at, x2).
    void split_off(const ViewGroup* g, const View* t, const View* w, Piece& p, int at, int extra)
    {
        Piece part = p;
        part.x2 = at;
        part.dark += extra;
        through_siblings(g, t, w->next, part);
        p.x1 = at;
    }

    // Everything of the piece left of column e lies in a shadow band.
    void darken_up_to(const ViewGroup* g, const View* t, const View* w, Piece& p, int e)
    {
        if (p.x1 >= e)
            return;
        if (p.x2 <= e)
            p.dark += 1;
        else
            split_off(g, t, w, p, e, 1);
    }

    void store(const ViewGroup* g, Piece p)
    {
        void* cache = g->cache;
        if (!cache)
            return;
        bool screen = is_screen(cache);
        int width = screen ? screen_width : g->size.x;
        int height = screen ? screen_height : g->size.y;
        // The clip rectangle normally keeps pieces inside the image; a
        // stray one must still not write outside it.
        if (p.y < 0 || p.y >= height)
            return;
        p.x1 = std::max(p.x1, 0);
        p.x2 = std::min(p.x2, width);
        if (p.x1 >= p.x2)
            return;
        if (screen) {
            store_screen(p, width);
            return;
        }
        copy_cells(static_cast<uint16_t*>(cache) + p.y * width + p.x1, source_ + (p.x1 - p.s), p.x2 - p.x1,
                   p.dark > 0);
    }

    // The mouse pointer is hidden only when the piece runs under it, or when
    // the mouse reported during the store and may have drawn over it.
    void store_screen(const Piece& p, int width)
    {
        bool enabled = pc::interrupts_enabled();
        pc::cli();
        bool under = mouse_where.y == p.y && p.x1 <= mouse_where.x && mouse_where.x < p.x2;
        if (!under)
            mouse_report_flag = 0;
        if (enabled)
            pc::sti();
        if (under) {
            hide_mouse_pointer();
            put_screen(p, width);
            show_mouse_pointer();
            return;
        }
        put_screen(p, width);
        if (mouse_report_flag) {
            hide_mouse_pointer();
            put_screen(p, width);
            show_mouse_pointer();
        }
    }

    void put_screen(const Piece& p, int width)
    {
        const uint16_t* src = source_ + (p.x1 - p.s);
        int count = p.x2 - p.x1;
        int cell = p.y * width + p.x1;
        if (retrace_sync) {
            pc::FarPtr dest = screen_buffer;
            dest.off = static_cast<uint16_t>(dest.off + 2 * cell);
            ScreenRunHook hook = screen_run_hook ? screen_run_hook : default_screen_run_hook;
            hook(dest, src, static_cast<uint16_t>(count), p.dark > 0, shadow_attr);
            return;
        }
        copy_cells(static_cast<uint16_t*>(screen_image()) + cell, src, count, p.dark > 0);
    }

    const uint16_t* source_;
};

// The exposure climb: like the writer's, but shadows hide nothing and a
// cached owner makes any surviving piece worth drawing.
bool exposed_through(const ViewGroup* g, const View* t, const View* w, int y, int x1, int x2);

bool exposed_climb(const View* t, int y, int x1, int x2)
{
    const ViewGroup* g = t->owner;
    if (!g)
        return true;
    y += t->origin.y;
    x1 += t->origin.x;
    x2 += t->origin.x;
    if (y < g->clip.a.y || y >= g->clip.b.y)
        return false;
    x1 = std::max<int>(x1, g->clip.a.x);
    x2 = std::min<int>(x2, g->clip.b.x);
    if (x1 >= x2)
        return false;
    return exposed_through(g, t, g->first(), y, x1, x2);
}

bool exposed_through(const ViewGroup* g, const View* t, const View* w, int y, int x1, int x2)
{
    for (; w != t; w = w->next) {
        if (!(w->state & STATE_VISIBLE))
            continue;
        if (y < w->origin.y || y >= w->origin.y + w->size.y)
            continue;
        int ax = w->origin.x;
        int bx = ax + w->size.x;
        if (x1 < ax) {
            if (x2 <= ax)
                continue;
            if (exposed_through(g, t, w->next, y, x1, ax))
                return true;
            x1 = ax;
        }
        if (x1 < bx) {
            if (x2 <= bx)
                return false;
            x1 = bx;
        }
    }
    if (g->cache)
        return true;
    return exposed_climb(g, y, x1, x2);
}

// One row of the view, clipped to it, then up the owner chain.
void write_view_row(const View* v, int y, int x1, int x2, const uint16_t* source)
{
    if (y < 0 || y >= v->size.y)
        return;
    int s = x1;
    x1 = std::max(x1, 0);
    x2 = std::min<int>(x2, v->size.x);
    if (x1 >= x2)
        return;
    RowWriter(source).climb(v, Piece{y, x1, x2, s, 0});
}

} // namespace

void* screen_image()
{
    // Pointer arithmetic on the image itself: in graphics modes the screen
    // lies in the video window, which has no readable host memory.
    return pc::image_ptr(0) + screen_buffer.linear();
}

void View::write_cells(int x, int y, int w, int h, const uint16_t* buffer)
{
    for (int r = 0; r < h; ++r)
        write_view_row(this, y + r, x, x + w, buffer + r * w);
}

void View::write_row(int x, int y, int w, int h, const uint16_t* buffer)
{
    for (int r = 0; r < h; ++r)
        write_view_row(this, y + r, x, x + w, buffer);
}

void View::write_text(int x, int y, std::string_view text, uint8_t color)
{
    if (text.empty())
        return;
    uint16_t cells[255];
    int count = static_cast<int>(std::min<size_t>(text.size(), 255));
    uint8_t attr = static_cast<uint8_t>(map_color(color));
    for (int i = 0; i < count; ++i)
        cells[i] = make_cell(static_cast<uint8_t>(text[static_cast<size_t>(i)]), attr);
    write_view_row(this, y, x, x + count, cells);
}

bool View::is_exposed() const
{
    if (!(state & STATE_EXPOSED) || size.x <= 0 || size.y <= 0)
        return false;
    for (int y = 0; y < size.y; ++y)
        if (exposed_climb(this, y, 0, size.x))
            return true;
    return false;
}

void View::refresh()
{
    if (is_exposed())
        draw();
    sync_cursor();
}

void View::draw_show(View* last)
{
    refresh();
    if (state & STATE_SHADOW)
        draw_beneath(true, last);
}

void View::draw_hide(View* last)
{
    sync_cursor();
    draw_beneath((state & STATE_SHADOW) != 0, last);
}

void View::draw_beneath(bool with_shadow, View* last)
{
    Rect r = bounds();
    if (with_shadow)
        r.b += shadow_size;
    draw_beneath_rect(r, last);
}

void View::draw_beneath_rect(Rect r, View* last)
{
    if (!owner)
        return;
    owner->clip.intersect(r);
    owner->draw_subviews(next_view(), last);
    owner->clip = owner->extent();
}

} // namespace corvane
