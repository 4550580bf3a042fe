// Points and rectangles of the graphics primitives, in pixels or in the
// logical 10000 x 7500 space: 16-bit signed, like the cell geometry.
#pragma once

#include <cstdint>

namespace corvane {

struct PlotPoint {
    int16_t x = 0;
    int16_t y = 0;
    constexpr bool operator==(const PlotPoint&) const = default;
};

// For cell rectangles `a` is inside and `b` outside; for the clip
// rectangles of the line code both corners are inclusive.
struct PlotRect {
    PlotPoint a;
    PlotPoint b;
    constexpr bool operator==(const PlotRect&) const = default;
};

} // namespace corvane
