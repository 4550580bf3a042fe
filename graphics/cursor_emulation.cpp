#include "graphics/cursor_emulation.h"

#include <algorithm>

#include "core/screen.h"
#include "graphics/driver_state.h"
#include "graphics/vga_access.h"

namespace corvane {

uint16_t cursor_position = 0;
uint16_t cursor_shape = CURSOR_SHAPE_HIDDEN;
bool cursor_drawn = false;

void toggle_cursor()
{
    cursor_drawn = !cursor_drawn;
    int start = (cursor_shape >> 8) & 0x1F;
    int end = cursor_shape & 0x1F;
    if (end < start)
        return;
    unsigned row = cursor_position >> 8;
    unsigned column = cursor_position & 0xFF;
    // Lines below the cell, or a cell off the screen, would XOR other
    // cells or the solid colours after the screen; they are left out, and
    // the same lines are left out again when the image is erased.
    if (row >= screen_height || column >= bytes_per_row || char_height == 0)
        return;
    end = std::min(end, char_height - 1);

    InterruptsOff off;
    gc_write(GC_MODE, GC_MODE_WRITE2_READ1);
    gc_write(GC_DATA_ROTATE, GC_FUNCTION_XOR);
    gc_write(GC_BIT_MASK, 0xFF);
    gc_write(GC_COLOUR_DONT_CARE, 0);
    for (int line = start; line <= end; ++line) {
        uint16_t at = static_cast<uint16_t>(column + (row * char_height + static_cast<unsigned>(line)) * bytes_per_row);
        (void)video_read(video_segment, at);
        video_write(video_segment, at, 0x0F);
    }
    gc_write(GC_DATA_ROTATE, GC_FUNCTION_REPLACE);
    gc_write(GC_MODE, GC_MODE_WRITE0_READ1);
}

void update_cursor()
{
    bool visible = (cursor_shape & CURSOR_HIDDEN_BITS) == 0;
    if (visible != cursor_drawn)
        toggle_cursor();
}

void reset_cursor_emulation()
{
    cursor_drawn = false;
    cursor_position = 0;
    cursor_shape = CURSOR_SHAPE_HIDDEN;
}

uint16_t adapt_cursor_shape(uint16_t shape)
{
    if (shape & 0xE0E0)
        return shape;
    int start = shape >> 8;
    int end = shape & 0xFF;
    int d = char_height - 1 - end;
    if (end > 7)
        end += d;
    if (start > 7)
        start += d;
    start = std::clamp(start, 0, 0x1F);
    end = std::clamp(end, 0, 0x1F);
    return static_cast<uint16_t>((start << 8) | end);
}

} // namespace corvane
