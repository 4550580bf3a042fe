// A position or a size in character cells: column then row, 16-bit signed,
// as every layer counts the screen. Rectangles build on it in the views.
#pragma once

#include <cstdint>

namespace corvane {

struct Point {
    int16_t x = 0;
    int16_t y = 0;

    constexpr bool operator==(const Point&) const = default;
    // Sums and differences wrap at 16 bits, as the machine's arithmetic does.
    friend constexpr Point operator+(Point a, Point b)
    {
        return {static_cast<int16_t>(a.x + b.x), static_cast<int16_t>(a.y + b.y)};
    }
    friend constexpr Point operator-(Point a, Point b)
    {
        return {static_cast<int16_t>(a.x - b.x), static_cast<int16_t>(a.y - b.y)};
    }
    constexpr Point& operator+=(Point d) { return *this = *this + d; }
    constexpr Point& operator-=(Point d) { return *this = *this - d; }
};

} // namespace corvane
