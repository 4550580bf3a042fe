// Clipping of line segments to a rectangle whose edges are inclusive, by
// outcodes: the screen clip and the mouse pointer's box of the lines.
#pragma once

#include <cstdint>

#include "graphics/plot_types.h"

namespace corvane {

inline constexpr uint8_t OUT_LEFT = 1;
inline constexpr uint8_t OUT_TOP = 2;
inline constexpr uint8_t OUT_RIGHT = 4;
inline constexpr uint8_t OUT_BOTTOM = 8;

uint8_t outcode(int x, int y, const PlotRect& rect);

// Moves the end points onto the part of the segment inside `rect`; false
// when no part is inside (the points are then undefined).
bool clip_line(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2, const PlotRect& rect);

} // namespace corvane
