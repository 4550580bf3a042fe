/*
 * Paints a fixed arrow bitmap straight into the caller's pixels, skipping cells that are blank or
 * fall outside the picture, so the tip may lie anywhere, even at negative coordinates.
 */
#include "hosts/sdl/pointer_overlay.h"

namespace hosts {

namespace {

constexpr uint32_t EDGE = 0x000000;
constexpr uint32_t FILL = 0xFFFFFF;

// 'X' edge, '.' fill, ' ' transparent; the tip is the top left pixel.
constexpr const char* ARROW[POINTER_HEIGHT] = {
    "X           ",
    "XX          ",
    "X.X         ",
    "X..X        ",
    "X...X       ",
    "X....X      ",
    "X.....X     ",
    "X......X    ",
    "X.......X   ",
    "X........X  ",
    "X.........X ",
    "X......XXXXX",
    "X...X..X    ",
    "X..XX..X    ",
    "X.X  X..X   ",
    "XX   X..X   ",
    "X     X..X  ",
    "      X..X  ",
    "       XX   ",
};

} // namespace

void draw_pointer(uint32_t* xrgb, int width, int height, int x, int y)
{
    for (int row = 0; row < POINTER_HEIGHT; ++row) {
        int py = y + row;
        if (py < 0 || py >= height)
            continue;
        for (int col = 0; col < POINTER_WIDTH; ++col) {
            int px = x + col;
            char c = ARROW[row][col];
            // With `x` at 638 in a picture 640 wide, only columns 0 and 1 pass; column 2 would
            // land at the start of the next row.
            if (c == ' ' || px < 0 || px >= width)
                continue;
            xrgb[py * width + px] = c == 'X' ? EDGE : FILL;
        }
    }
}

} // namespace hosts
