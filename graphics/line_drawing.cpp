/*
 * Draws lines into the planar screen, touching only cells whose owner map entry equals the current
 * owner. Logical end points are scaled to pixels, clipped to the screen, put in order and handed
 * to the vertical, horizontal or sloped drawer. Each drawer sets the controller up once, then
 * moves a pen that keeps the screen byte and its cell in step. The drawers don't reorder their
 * ends, so a direct caller must pass them in ascending order.
 */
#include "graphics/line_drawing.h"

#include <cstdlib>
#include <utility>

#include "core/screen.h"
#include "graphics/cell_painter.h"
#include "graphics/coordinates.h"
#include "graphics/driver_state.h"
#include "graphics/line_clip.h"
#include "graphics/mouse_hook.h"
#include "graphics/owner_ids.h"
#include "graphics/vga_access.h"

namespace corvane {

// Only the low two bits count: 0 replaces, 1 ANDs, 2 ORs and 3 XORs. They go to bits 3-4 of the
// data rotate register, so 3 is written as 0x18.
uint8_t draw_function = 0;

namespace {

// The pointer's image lies within this box around its hot spot.
constexpr int POINTER_BOX_BEFORE = 3;
constexpr int POINTER_BOX_AFTER = 16;

// Rounds down where plain division truncates: x = -3 gives byte -1, not 0, so a pixel left of the
// screen isn't taken for one in column 0.
int floor_div(int value, int divisor)
{
    int q = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? q - 1 : q;
}

// Where a line stands: its byte in the planes and the cell that owns it,
// followed as the line moves by pixels.
class LinePen {
public:
    // Divides by char_height, so the drawers return early while it is 0.
    LinePen(int x, int y)
        : byte_x_(floor_div(x, 8)), y_(y), cell_row_(floor_div(y, char_height)),
          line_in_cell_(y - cell_row_ * char_height)
    {
    }

    void step_byte(int direction) { byte_x_ += direction; }

    // Follows the cell without dividing again. Only one cell border is handled per call, so the
    // direction must be 1 or -1.
    void step_row(int direction)
    {
        y_ += direction;
        line_in_cell_ += direction;
        if (line_in_cell_ == char_height) {
            line_in_cell_ = 0;
            ++cell_row_;
        } else if (line_in_cell_ < 0) {
            line_in_cell_ = char_height - 1;
            --cell_row_;
        }
    }

    // Writes the masked pixels of the current byte when the cell is the
    // current owner's. Cells off the screen belong to nobody.
    void plot(uint8_t mask) const
    {
        if (cell_row_ < 0 || cell_row_ >= screen_height || byte_x_ < 0 || byte_x_ >= screen_width)
            return;
        if (owner_map[static_cast<size_t>(cell_row_ * screen_width + byte_x_)] != current_owner)
            return;
        uint16_t at = static_cast<uint16_t>(y_ * bytes_per_row + byte_x_);
        gc_write(GC_BIT_MASK, mask);
        // The read must come first: it loads the latches, from which the write keeps the pixels
        // outside the mask. The value written doesn't matter, because set/reset supplies the
        // colour in all four planes.
        uint8_t latched = video_read(video_segment, at);
        video_write(video_segment, at, latched);
    }

private:
    int byte_x_;
    int y_;
    int cell_row_;
    // Computed from cell_row_ in the constructor, so it must stay declared after it.
    int line_in_cell_;
};

uint8_t pixel_bit(int x) { return static_cast<uint8_t>(0x80u >> (x & 7)); }

// The controller setting common to the raw drawers: the colour from
// set/reset, combined with the old pixels by the draw function.
void set_line_controller(uint8_t colour)
{
    gc_write(GC_SET_RESET, colour & 0x0F);
    gc_write(GC_ENABLE_SET_RESET, 0x0F);
    gc_write(GC_DATA_ROTATE, static_cast<uint8_t>((draw_function & 3) * 8));
    gc_write(GC_MODE, GC_MODE_WRITE0_READ1);
    gc_write(GC_COLOUR_DONT_CARE, 0);
}

} // namespace

void draw_vertical_line(int16_t x, int16_t y1, int16_t y2, uint8_t colour)
{
    if (char_height == 0)
        return;
    InterruptsOff off;
    set_line_controller(colour);
    LinePen pen(x, y1);
    uint8_t mask = pixel_bit(x);
    for (int y = y1; y <= y2; ++y) {
        pen.plot(mask);
        pen.step_row(1);
    }
}

void draw_horizontal_line(int16_t x1, int16_t x2, int16_t y, uint8_t colour)
{
    if (char_height == 0 || x1 > x2)
        return;
    InterruptsOff off;
    set_line_controller(colour);
    LinePen pen(x1, y);
    // For x1 = 5 and x2 = 18 the left mask is 0x07, the right one 0xE0 and n is 2, which leaves
    // one full byte between them.
    uint8_t left = static_cast<uint8_t>(0xFFu >> (x1 & 7));
    uint8_t right = static_cast<uint8_t>(0xFFu << (7 - (x2 & 7)));
    int n = floor_div(x2, 8) - floor_div(x1, 8);
    // Both ends share a byte, so only the bits common to both masks belong to the line.
    if (n == 0) {
        pen.plot(static_cast<uint8_t>(left & right));
        return;
    }
    pen.plot(left);
    for (int i = 1; i < n; ++i) {
        pen.step_byte(1);
        pen.plot(0xFF);
    }
    pen.step_byte(1);
    pen.plot(right);
}

void draw_sloped_line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour)
{
    if (char_height == 0 || x1 > x2)
        return;
    InterruptsOff off;
    set_line_controller(colour);
    int dx = x2 - x1;
    int dy = std::abs(y2 - y1);
    int row_step = y2 >= y1 ? 1 : -1;
    LinePen pen(x1, y1);
    int x = x1;
    if (dy <= dx) {
        // x-major: the pixels that share a byte of one row go out together.
        int error = 2 * dy - dx;
        // Gathers pixels until the pen has to move. With dx = 4 and dy = 2 the error starts at 0
        // and the rows run 0, 1, 1, 2, 2.
        uint8_t mask = 0;
        for (int k = 0; k <= dx; ++k, ++x) {
            mask = static_cast<uint8_t>(mask | pixel_bit(x));
            bool row_change = error >= 0;
            bool leaves_byte = ((x + 1) & 7) == 0;
            // The mask belongs to the pen's present byte and row, so it must go out before either
            // step below. Each pixel is written once, which lets a second XOR pass erase the line.
            if (row_change || leaves_byte || k == dx) {
                pen.plot(mask);
                mask = 0;
            }
            if (leaves_byte)
                pen.step_byte(1);
            if (row_change) {
                pen.step_row(row_step);
                error += 2 * dy - 2 * dx;
            } else {
                error += 2 * dy;
            }
        }
    } else {
        // Steep lines swap the roles: each pass moves one row, and x advances only when the error
        // reaches 0 or more.
        int error = 2 * dx - dy;
        for (int k = 0; k <= dy; ++k) {
            pen.plot(pixel_bit(x));
            pen.step_row(row_step);
            if (error >= 0) {
                if (((x + 1) & 7) == 0)
                    pen.step_byte(1);
                ++x;
                error += 2 * dx - 2 * dy;
            } else {
                error += 2 * dx;
            }
        }
    }
}

void draw_line_pixels(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour)
{
    if (pixel_width == 0 || pixel_height == 0)
        return;
    PlotRect screen{{0, 0}, {static_cast<int16_t>(pixel_width - 1), static_cast<int16_t>(pixel_height - 1)}};
    if (!clip_line(x1, y1, x2, y2, screen))
        return;

    // The pointer is hidden only when the line can touch it: the box around
    // it lies partly in the owner's cells and the segment crosses the box.
    int mx = mouse_pixel_position.x;
    int my = mouse_pixel_position.y;
    PlotRect box{{static_cast<int16_t>(mx - POINTER_BOX_BEFORE), static_cast<int16_t>(my - POINTER_BOX_BEFORE)},
                 {static_cast<int16_t>(mx + POINTER_BOX_AFTER), static_cast<int16_t>(my + POINTER_BOX_AFTER)}};
    bool hide = false;
    if (owner_at_pixel(box.a.x, box.a.y) == current_owner || owner_at_pixel(box.b.x, box.a.y) == current_owner ||
        owner_at_pixel(box.a.x, box.b.y) == current_owner || owner_at_pixel(box.b.x, box.b.y) == current_owner) {
        // Clipping overwrites its arguments, so the box test works on copies and the real end
        // points survive.
        int16_t cx1 = x1, cy1 = y1, cx2 = x2, cy2 = y2;
        hide = clip_line(cx1, cy1, cx2, cy2, box);
    }

    // Swapping whole points keeps the segment: (9,2)-(4,7) becomes (4,7)-(9,2), drawn upward with
    // a row step of -1.
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    } else if (x1 == x2 && y1 > y2) {
        std::swap(y1, y2);
    }

    // The mouse driver counts hides and shows, so both calls must hang on the same flag.
    if (hide)
        call_real_mouse(0x0002);
    if (x1 == x2)
        draw_vertical_line(x1, y1, y2, colour);
    else if (y1 == y2)
        draw_horizontal_line(x1, x2, y1, colour);
    else
        draw_sloped_line(x1, y1, x2, y2, colour);
    if (hide)
        call_real_mouse(0x0001);
}

// At 640 x 480, (10000, 7500) becomes (640, 480), one pixel beyond the corner; clipping deals with
// that.
void draw_line_logical(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour)
{
    PlotPoint p1 = to_pixels({x1, y1});
    PlotPoint p2 = to_pixels({x2, y2});
    draw_line_pixels(p1.x, p1.y, p2.x, p2.y, colour);
}

} // namespace corvane
