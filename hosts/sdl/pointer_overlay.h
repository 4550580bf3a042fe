// The mouse pointer the host draws over the picture while the mouse driver
// shows it: the familiar arrow, white with a black edge, its tip at the
// driver's position, in picture pixels so it scales with the picture.
#pragma once

#include <cstdint>

namespace hosts {

inline constexpr int POINTER_WIDTH = 12;
inline constexpr int POINTER_HEIGHT = 19;

// Draws the arrow with its tip at (`x`, `y`) into a `width` × `height`
// picture of 0x00RRGGBB pixels, clipped to the picture.
void draw_pointer(uint32_t* xrgb, int width, int height, int x, int y);

} // namespace hosts
