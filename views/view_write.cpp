// The write engine: a row of cells climbs from the view through its owners,
// clipped at every level, cut by the siblings in front, darkened by their
// shadows, stored into every cached image on the way and finally into the
// screen. Also the exposure test and the small redraws built on it.
#include <algorithm>
#include <cstring>
#include <limits>

#include "core/event_manager.h"
#include "core/screen.h"
#include "platform/pc.h"
#include "views/view.h"
#include "views/view_group.h"
#include "views/write_engine.h"

namespace corvane {

namespace {

// Moves a piece of row y, columns [x1, x2), from T's coordinates into its
// owner's and clips it by the owner's clip rectangle; false when nothing of
// it is left. T has an owner.
bool into_owner(const View* t, int& y, int& x1, int& x2)
{
    const ViewGroup* g = t->owner;
    y += t->origin.y;
    x1 += t->origin.x;
    x2 += t->origin.x;
    if (y < g->clip.a.y || y >= g->clip.b.y)
        return false;
    x1 = std::max<int>(x1, g->clip.a.x);
    x2 = std::min<int>(x2, g->clip.b.x);
    return x1 < x2;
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

// Takes the rows of one write call up the owner chain. A piece is its
// columns [x1, x2) and the count of shadows over it; it travels with where
// its level stands: group G that it reaches next, G's subview T that it
// comes from, row y in G's coordinates and the column s of source cell 0.
// All of that is passed as plain integers and pointers, because a piece is
// handed on at every split, and a struct spilled and read back whole would
// stall each call.
class RowWriter {
public:
    // One row of view V, clipped to it, then up the owner chain.
    void write(const View* v, int y, int x1, int x2, const uint16_t* source)
    {
        if (y < 0 || y >= v->size.y)
            return;
        int s = x1;
        x1 = std::max(x1, 0);
        x2 = std::min<int>(x2, v->size.x);
        if (x1 >= x2)
            return;
        source_ = source;
        const ViewGroup* g = nullptr;
        const View* t = v;
        // Levels where nothing lies in front of the piece are gone through
        // here; the first sibling in front hands it to the full walk.
        while (climb(t, g, y, s, x1, x2)) {
            const View* w = g->first();
            if (w != t) {
                pass(g, t, w, y, s, x1, x2, 0);
                return;
            }
            if (g->cache)
                store(g, y, s, x1, x2, 0);
            if (g->lock_count != 0)
                return;
            t = g;
        }
    }

    // Rows y .. y + h - 1 of view V, columns [x, x + w); row r's source
    // cells start at source + r x stride. When nothing in front of the
    // rows' path comes near them, every row climbs the same way, so the
    // climb is worked out once for all of them; otherwise row by row.
    void write_rows(const View* v, int x, int y, int w, int h, const uint16_t* source, int stride)
    {
        ImageStore stores[MAX_CLEAR_LEVELS];
        int n = plan_clear_path(v, x, y, w, h, stores);
        if (n < 0) {
            for (int r = 0; r < h; ++r)
                write(v, y + r, x, x + w, source + r * stride);
            return;
        }
        if (n == 1 && stores[0].screen) {
            // The commonest case by far: the rows reach the screen and no
            // other image on the way.
            const ImageStore& at = stores[0];
            const uint16_t* src = source + (at.begin - y) * stride + at.source_column;
            int image_row = at.begin + at.dy;
            int cell = image_row * at.width + at.column;
            uint16_t* screen = screen_;
            for (int r = at.begin; r < at.end; ++r, src += stride, ++image_row, cell += at.width)
                store_screen(screen, src, at.count, cell, image_row, at.column, false);
            return;
        }
        // Row by row, image by image up the path: the order in which the
        // row-by-row climb stores them.
        int first = std::numeric_limits<int>::max();
        int last = std::numeric_limits<int>::min();
        for (int k = 0; k < n; ++k) {
            first = std::min(first, stores[k].begin);
            last = std::max(last, stores[k].end);
        }
        for (int r = first; r < last; ++r) {
            const uint16_t* row = source + (r - y) * stride;
            for (int k = 0; k < n; ++k) {
                const ImageStore& at = stores[k];
                if (r < at.begin || r >= at.end)
                    continue;
                int cell = (r + at.dy) * at.width + at.column;
                if (at.screen)
                    store_screen(screen_, row + at.source_column, at.count, cell, r + at.dy, at.column, false);
                else
                    copy_cells(at.image + cell, row + at.source_column, at.count, false);
            }
        }
    }

private:
    // Where the rows of a clear path land in one image on the way: rows
    // [begin, end) of the written view, at row + dy of the image, `count`
    // cells from its column `column`, taken from the source row at
    // `source_column`.
    struct ImageStore {
        int begin;
        int end;
        int dy;
        int column;
        int count;
        int source_column;
        uint16_t* image;
        int width;
        bool screen;
    };
    static constexpr int MAX_CLEAR_LEVELS = 8;

    // The images that the rows reach, or -1 when a visible sibling in front
    // (or its shadow) comes within the rows' rectangle at some level, or the
    // path is deeper than the room for it. The rectangle bounds a sibling
    // and both its shadow bands, so a sibling outside it acts on no row.
    int plan_clear_path(const View* v, int x, int y, int w, int h, ImageStore* stores)
    {
        int rows_begin = std::max(y, 0);
        int rows_end = std::min<int>(y + h, v->size.y);
        int s = x;
        int x1 = std::max(x, 0);
        int x2 = std::min<int>(x + w, v->size.x);
        if (rows_begin >= rows_end || x1 >= x2)
            return 0;
        int dy = 0;
        int n = 0;
        int levels = 0;
        for (const View* t = v;;) {
            if (!(t->state & STATE_VISIBLE) || !t->owner)
                return n;
            const ViewGroup* g = t->owner;
            dy += t->origin.y;
            s += t->origin.x;
            x1 = std::max<int>(x1 + t->origin.x, g->clip.a.x);
            x2 = std::min<int>(x2 + t->origin.x, g->clip.b.x);
            rows_begin = std::max(rows_begin, g->clip.a.y - dy);
            rows_end = std::min(rows_end, g->clip.b.y - dy);
            if (rows_begin >= rows_end || x1 >= x2)
                return n;
            if (++levels > MAX_CLEAR_LEVELS || near_in_front(g, t, x1, x2, rows_begin + dy, rows_end + dy))
                return -1;
            if (g->cache && add_store(stores[n], g, dy, s, x1, x2, rows_begin, rows_end))
                ++n;
            if (g->lock_count != 0)
                return n;
            t = g;
        }
    }

    // The store of a level's rows into G's image as `store` makes it for
    // each of them; false when none of them lands inside the image.
    bool add_store(ImageStore& at, const ViewGroup* g, int dy, int s, int x1, int x2, int rows_begin, int rows_end)
    {
        if (!screen_)
            screen_ = static_cast<uint16_t*>(screen_image());
        at.image = static_cast<uint16_t*>(g->cache);
        at.screen = at.image == screen_;
        at.width = at.screen ? screen_width : g->size.x;
        int height = at.screen ? screen_height : g->size.y;
        at.dy = dy;
        at.begin = std::max(rows_begin, -dy);
        at.end = std::min(rows_end, height - dy);
        at.column = std::max(x1, 0);
        at.count = std::min(x2, at.width) - at.column;
        at.source_column = at.column - s;
        return at.begin < at.end && at.count > 0;
    }

    // Whether a visible sibling in front of T, with its shadow, reaches into
    // columns [x1, x2) of rows [y1, y2) of G.
    static bool near_in_front(const ViewGroup* g, const View* t, int x1, int x2, int y1, int y2)
    {
        for (const View* w = g->first(); w != t; w = w->next) {
            if (!(w->state & STATE_VISIBLE))
                continue;
            // A sibling cuts a row at its left edge even when it has no
            // width, or less.
            int right = std::max(w->origin.x + w->size.x, int{w->origin.x});
            int bottom = w->origin.y + w->size.y;
            if (w->state & STATE_SHADOW) {
                if (shadow_size.x < 0 || shadow_size.y < 0)
                    return true;
                right += shadow_size.x;
                bottom += shadow_size.y;
            }
            if (w->origin.x < x2 && x1 < right && w->origin.y < y2 && y1 < bottom)
                return true;
        }
        return false;
    }

    // Moves a piece in T's coordinates to T's owner G, clipped by G's clip
    // rectangle; false when nothing of it is left there.
    static bool climb(const View* t, const ViewGroup*& g, int& y, int& s, int& x1, int& x2)
    {
        if (!(t->state & STATE_VISIBLE) || !t->owner)
            return false;
        g = t->owner;
        s += t->origin.x;
        return into_owner(t, y, x1, x2);
    }

    // Runs the piece past the visible siblings of T from W on, stores what
    // passes into G's image and goes on up. Parts that split off at a sibling
    // go on from the one after it on their own.
    void pass(const ViewGroup* g, const View* t, const View* w, int y, int s, int x1, int x2, int dark)
    {
        for (;;) {
            for (; w != t; w = w->next) {
                if (!(w->state & STATE_VISIBLE))
                    continue;
                int ay = w->origin.y;
                int by = ay + w->size.y;
                if (y < ay)
                    continue;
                int ax = w->origin.x;
                int bx = ax + w->size.x;
                bool shadow = (w->state & STATE_SHADOW) != 0;
                if (y < by) {
                    if (x1 < ax) {
                        if (x2 <= ax)
                            continue;
                        pass(g, t, w->next, y, s, x1, ax, dark);
                        x1 = ax;
                    }
                    if (x1 < bx) {
                        if (x2 <= bx)
                            return;
                        x1 = bx;
                    }
                    if (shadow && y >= ay + shadow_size.y)
                        darken_up_to(g, t, w, y, s, x1, x2, dark, bx + shadow_size.x);
                } else if (shadow && y < by + shadow_size.y) {
                    int f = ax + shadow_size.x;
                    if (x2 <= f)
                        continue;
                    if (x1 < f) {
                        pass(g, t, w->next, y, s, x1, f, dark);
                        x1 = f;
                    }
                    darken_up_to(g, t, w, y, s, x1, x2, dark, bx + shadow_size.x);
                }
            }
            if (g->cache)
                store(g, y, s, x1, x2, dark);
            if (g->lock_count != 0)
                return;
            t = g;
            if (!climb(t, g, y, s, x1, x2))
                return;
            w = g->first();
        }
    }

    // Everything of the piece left of column e lies in a shadow band: a
    // piece that reaches further splits there.
    void darken_up_to(const ViewGroup* g, const View* t, const View* w, int y, int s, int& x1, int x2, int& dark,
                      int e)
    {
        if (x1 >= e)
            return;
        if (x2 <= e) {
            dark += 1;
            return;
        }
        pass(g, t, w->next, y, s, x1, e, dark + 1);
        x1 = e;
    }

    [[gnu::always_inline]] void store(const ViewGroup* g, int y, int s, int x1, int x2, int dark)
    {
        auto* cache = static_cast<uint16_t*>(g->cache);
        // The screen image is looked up once for all the rows the writer takes.
        if (!screen_)
            screen_ = static_cast<uint16_t*>(screen_image());
        bool screen = cache == screen_;
        int width = screen ? screen_width : g->size.x;
        int height = screen ? screen_height : g->size.y;
        // The clip rectangle normally keeps pieces inside the image; a
        // stray one must still not write outside it.
        if (y < 0 || y >= height)
            return;
        x1 = std::max(x1, 0);
        x2 = std::min(x2, width);
        if (x1 >= x2)
            return;
        const uint16_t* src = source_ + (x1 - s);
        int count = x2 - x1;
        int cell = y * width + x1;
        if (screen)
            store_screen(screen_, src, count, cell, y, x1, dark > 0);
        else
            copy_cells(cache + cell, src, count, dark > 0);
    }

    // The mouse pointer is hidden only when the piece runs under it, or when
    // the mouse reported during the store and may have drawn over it.
    [[gnu::always_inline]] static void store_screen(uint16_t* screen, const uint16_t* src, int count, int cell, int y,
                                                    int x1, bool dark)
    {
        bool under = mouse_where.y == y && x1 <= mouse_where.x && mouse_where.x < x1 + count;
        if (!under && !retrace_sync) {
            // A direct store holds no interrupt point, so the mouse cannot
            // report between clearing the flag and the end of the store:
            // turning interrupts off and on around the clearing would change
            // nothing anyone can see, and the flag stays clear.
            mouse_report_flag = 0;
            copy_cells(screen + cell, src, count, dark);
            return;
        }
        bool enabled = pc::interrupts_enabled();
        pc::cli();
        under = mouse_where.y == y && x1 <= mouse_where.x && mouse_where.x < x1 + count;
        if (!under)
            mouse_report_flag = 0;
        if (enabled)
            pc::sti();
        if (under) {
            hide_mouse_pointer();
            put_screen(screen, src, count, cell, dark);
            show_mouse_pointer();
            return;
        }
        put_screen(screen, src, count, cell, dark);
        if (mouse_report_flag) {
            hide_mouse_pointer();
            put_screen(screen, src, count, cell, dark);
            show_mouse_pointer();
        }
    }

    [[gnu::always_inline]] static void put_screen(uint16_t* screen, const uint16_t* src, int count, int cell,
                                                  bool dark)
    {
        if (retrace_sync) {
            pc::FarPtr dest = screen_buffer;
            dest.off = static_cast<uint16_t>(dest.off + 2 * cell);
            ScreenRunHook hook = screen_run_hook ? screen_run_hook : default_screen_run_hook;
            hook(dest, src, static_cast<uint16_t>(count), dark, shadow_attr);
            return;
        }
        copy_cells(screen + cell, src, count, dark);
    }

    uint16_t* screen_ = nullptr;
    const uint16_t* source_ = nullptr;
};

// The exposure climb: like the writer's, but shadows hide nothing and a
// cached owner makes any surviving piece worth drawing.
bool exposed_through(const ViewGroup* g, const View* t, const View* w, int y, int x1, int x2);

bool exposed_climb(const View* t, int y, int x1, int x2)
{
    const ViewGroup* g = t->owner;
    if (!g)
        return true;
    if (!into_owner(t, y, x1, x2))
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

} // namespace

void* screen_image()
{
    // Pointer arithmetic on the image itself: in graphics modes the screen
    // lies in the video window, which has no readable host memory.
    return pc::image_ptr(0) + screen_buffer.linear();
}

void View::write_cells(int x, int y, int w, int h, const uint16_t* buffer)
{
    if (h == 1)
        RowWriter().write(this, y, x, x + w, buffer);
    else if (h > 1)
        RowWriter().write_rows(this, x, y, w, h, buffer, w);
}

void View::write_row(int x, int y, int w, int h, const uint16_t* buffer)
{
    if (h == 1)
        RowWriter().write(this, y, x, x + w, buffer);
    else if (h > 1)
        RowWriter().write_rows(this, x, y, w, h, buffer, 0);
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
    RowWriter().write(this, y, x, x + count, cells);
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
