// Lines for graphics views, drawn only into pixels whose cell belongs to
// the current owner: in logical units or pixels with screen clipping and
// the mouse pointer kept out of the way, or raw with neither.
#pragma once

#include <cstdint>

namespace corvane {

// Loaded into the controller's function bits for every line:
// 0 replace, 1 AND, 2 OR, 3 XOR.
extern uint8_t draw_function;

void draw_line_logical(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
void draw_line_pixels(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);

// The raw drawers; the first needs y1 <= y2, the others x1 <= x2.
void draw_vertical_line(int16_t x, int16_t y1, int16_t y2, uint8_t colour);
void draw_horizontal_line(int16_t x1, int16_t x2, int16_t y, uint8_t colour);
void draw_sloped_line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);

} // namespace corvane
