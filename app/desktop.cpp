#include "app/desktop.h"

#include "app/backdrop.h"

namespace corvane {

namespace {

int count_tileable(ViewGroup& g)
{
    int n = 0;
    g.for_each([&](View* v) { n += is_tileable(v) ? 1 : 0; });
    return n;
}

// The position p parts out of n of the way from lo to hi; the product is
// taken in 32 bits and the division truncates towards zero.
int divider(int lo, int hi, int n, int p)
{
    return lo + static_cast<int>(static_cast<int32_t>(hi - lo) * p / n);
}

struct TileGrid {
    int columns;
    int rows;
};

// As square as possible, with the extra tile of an uneven count going to
// the right-hand columns: 5 windows give columns of 2 and 3.
TileGrid tile_grid(int n)
{
    int i = 1;
    while ((i + 1) * (i + 1) <= n)
        ++i;
    if (n % i != 0 && n % (i + 1) == 0)
        ++i;
    if (i < n / i)
        i = n / i;
    return {n / i, i};
}

// Tile k counts down each column, the columns from left to right; the
// last `leftover` columns hold one tile more than the others.
Rect tile_rect(const Rect& r, const TileGrid& grid, int leftover, int k)
{
    int d = (grid.columns - leftover) * grid.rows;
    int column, row, tiles;
    if (k < d) {
        column = k / grid.rows;
        row = k % grid.rows;
        tiles = grid.rows;
    } else {
        column = (k - d) / (grid.rows + 1) + (grid.columns - leftover);
        row = (k - d) % (grid.rows + 1);
        tiles = grid.rows + 1;
    }
    return Rect(divider(r.a.x, r.b.x, grid.columns, column), divider(r.a.y, r.b.y, tiles, row),
                divider(r.a.x, r.b.x, grid.columns, column + 1), divider(r.a.y, r.b.y, tiles, row + 1));
}

} // namespace

bool is_tileable(const View* v)
{
    return (v->options & OPT_TILEABLE) && (v->state & STATE_VISIBLE);
}

Desktop::Desktop(const Rect& bounds) : ViewGroup(bounds)
{
    grow_mode = GROW_HI_X | GROW_HI_Y;
    make_backdrop();
    if (backdrop)
        insert(backdrop);
}

Desktop::Desktop(Stream& s) : ViewGroup(s) {}

void Desktop::make_backdrop()
{
    backdrop = new Backdrop(extent(), BACKDROP_PATTERN);
}

void Desktop::tiling_failed() {}

void Desktop::handle_event(Event& event)
{
    ViewGroup::handle_event(event);
    if (event.what == EVT_BROADCAST && event.message.command == CMD_VIEW_REMOVED && event.message.info == backdrop)
        backdrop = nullptr;
    if (event.what != EVT_COMMAND)
        return;
    switch (event.message.command) {
    case CMD_NEXT:
        // Backwards from the front window wraps round to the backmost one.
        select_next(false);
        break;
    case CMD_PREV:
        if (current)
            current->put_in_front_of(backdrop);
        break;
    default:
        return;
    }
    consume_event(event);
}

void Desktop::cascade(const Rect& r)
{
    int n = 0;
    View* backmost = nullptr;
    for_each([&](View* v) {
        if (is_tileable(v)) {
            ++n;
            backmost = v;
        }
    });
    if (n == 0)
        return;
    Point min, max;
    backmost->size_limits(min, max);
    if (r.width() - n < min.x || r.height() - n < min.y) {
        tiling_failed();
        return;
    }
    int k = n - 1;
    lock();
    for_each([&](View* v) {
        if (is_tileable(v) && k >= 0) {
            v->place(Rect(r.a.x + k, r.a.y + k, r.b.x, r.b.y));
            --k;
        }
    });
    unlock();
}

void Desktop::tile(const Rect& r)
{
    int n = count_tileable(*this);
    if (n == 0)
        return;
    TileGrid grid = tile_grid(n);
    if (r.width() / grid.columns == 0 || r.height() / grid.rows == 0) {
        tiling_failed();
        return;
    }
    int leftover = n % grid.columns;
    int k = n - 1;
    lock();
    for_each([&](View* v) {
        if (is_tileable(v)) {
            v->place(tile_rect(r, grid, leftover, k));
            --k;
        }
    });
    unlock();
}

} // namespace corvane
