// Conversions between pixels, the logical 10000 x 7500 space that covers
// the screen in every mode, and screen cells.
#pragma once

#include "graphics/plot_types.h"

namespace corvane {

inline constexpr int LOGICAL_WIDTH = 10000;
inline constexpr int LOGICAL_HEIGHT = 7500;

PlotPoint to_pixels(PlotPoint logical);
PlotPoint to_logical(PlotPoint pixels);

// A rectangle of screen cells (a inside, b outside) in logical units.
PlotRect cell_rect_to_logical(PlotRect cells);

} // namespace corvane
