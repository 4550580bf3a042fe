#include "graphics/coordinates.h"

#include <cstdint>

#include "graphics/driver_state.h"

namespace corvane {

namespace {
// Signed 32-bit product and a quotient truncated toward zero; a zero
// divisor (no graphics mode set) gives 0.
int16_t scale(int16_t value, int32_t numerator, int32_t denominator)
{
    if (denominator == 0)
        return 0;
    return static_cast<int16_t>(int32_t{value} * numerator / denominator);
}
}

PlotPoint to_pixels(PlotPoint logical)
{
    return {scale(logical.x, pixel_width, LOGICAL_WIDTH), scale(logical.y, pixel_height, LOGICAL_HEIGHT)};
}

PlotPoint to_logical(PlotPoint pixels)
{
    return {scale(pixels.x, LOGICAL_WIDTH, pixel_width), scale(pixels.y, LOGICAL_HEIGHT, pixel_height)};
}

PlotRect cell_rect_to_logical(PlotRect cells)
{
    auto corner = [](PlotPoint p) {
        return to_logical({static_cast<int16_t>(p.x * char_width), static_cast<int16_t>(p.y * char_height)});
    };
    return {corner(cells.a), corner(cells.b)};
}

} // namespace corvane
