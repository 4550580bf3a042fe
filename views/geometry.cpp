/*
 * Does the arithmetic that moves, resizes and combines rectangles in place; grow and intersect end
 * in normalise, while move and union_with keep whatever corners result.
 */
#include "views/geometry.h"

#include <algorithm>

namespace corvane {

namespace {
int16_t word(int v)
{
    return static_cast<int16_t>(v);
}
}

void Rect::assign(int ax, int ay, int bx, int by)
{
    *this = Rect(ax, ay, bx, by);
}

void Rect::move(int dx, int dy)
{
    a.x = word(a.x + dx);
    b.x = word(b.x + dx);
    a.y = word(a.y + dy);
    b.y = word(b.y + dy);
}

// Negative amounts shrink: (0, 0, 4, 4) grown by (-2, 0) gives a.x = b.x = 2 and collapses to (0,
// 0, 0, 0).
void Rect::grow(int dx, int dy)
{
    a.x = word(a.x - dx);
    b.x = word(b.x + dx);
    a.y = word(a.y - dy);
    b.y = word(b.y + dy);
    normalise();
}

void Rect::intersect(const Rect& r)
{
    a.x = std::max(a.x, r.a.x);
    a.y = std::max(a.y, r.a.y);
    b.x = std::min(b.x, r.b.x);
    b.y = std::min(b.y, r.b.y);
    normalise();
}

void Rect::union_with(const Rect& r)
{
    a.x = std::min(a.x, r.a.x);
    a.y = std::min(a.y, r.a.y);
    b.x = std::max(b.x, r.b.x);
    b.y = std::max(b.y, r.b.y);
}

void Rect::normalise()
{
    if (is_empty())
        *this = Rect();
}

} // namespace corvane
