// Rectangles of character cells. `a` is the top-left cell, inside; `b` the
// bottom-right corner, outside, so the width is b.x - a.x. Operations that
// can leave a rectangle empty normalise it to (0, 0, 0, 0).
#pragma once

#include <cstdint>

#include "core/point.h"

namespace corvane {

struct Rect {
    Point a;
    Point b;

    constexpr Rect() = default;
    constexpr Rect(Point a_, Point b_) : a(a_), b(b_) {}
    constexpr Rect(int ax, int ay, int bx, int by)
        : a{static_cast<int16_t>(ax), static_cast<int16_t>(ay)}, b{static_cast<int16_t>(bx), static_cast<int16_t>(by)}
    {
    }

    void assign(int ax, int ay, int bx, int by);
    void copy(const Rect& r) { *this = r; }
    void move(int dx, int dy);
    void grow(int dx, int dy);
    void intersect(const Rect& r);
    // The union; `union` itself is a reserved word.
    void union_with(const Rect& r);

    constexpr bool contains(Point p) const { return a.x <= p.x && p.x < b.x && a.y <= p.y && p.y < b.y; }
    constexpr bool equals(const Rect& r) const { return a == r.a && b == r.b; }
    constexpr bool is_empty() const { return a.x >= b.x || a.y >= b.y; }
    constexpr bool operator==(const Rect&) const = default;

    constexpr int16_t width() const { return static_cast<int16_t>(b.x - a.x); }
    constexpr int16_t height() const { return static_cast<int16_t>(b.y - a.y); }

private:
    void normalise();
};

} // namespace corvane
