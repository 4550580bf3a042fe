#include "graphics/cell_painter.h"

#include <algorithm>

#include "core/draw_buffer.h"
#include "core/screen.h"
#include "graphics/cursor_emulation.h"
#include "graphics/driver_state.h"
#include "graphics/vga_access.h"

namespace corvane {

std::array<uint8_t, 256 * FONT_GLYPH_BYTES> font_table{};
std::array<uint8_t, OWNER_MAP_SIZE> owner_map{};
uint16_t solid_colour_offset = 0;

namespace {

constexpr int MAX_GLYPH_ROWS = 16;

// Writes the glyph rows of one cell, one bit mask and one byte store per
// row, entered at the row count of the font so no loop test runs per row.
inline void write_glyph_rows(const uint8_t* glyph, uint16_t segment, uint16_t address, int rows,
                             uint16_t row_bytes)
{
    auto row = [&]() __attribute__((always_inline)) {
        gc_write(GC_BIT_MASK, *glyph++);
        video_write(segment, address, 0xFF);
        address = static_cast<uint16_t>(address + row_bytes);
    };
    switch (rows) {
    case 16: row(); [[fallthrough]];
    case 15: row(); [[fallthrough]];
    case 14: row(); [[fallthrough]];
    case 13: row(); [[fallthrough]];
    case 12: row(); [[fallthrough]];
    case 11: row(); [[fallthrough]];
    case 10: row(); [[fallthrough]];
    case 9: row(); [[fallthrough]];
    case 8: row(); [[fallthrough]];
    case 7: row(); [[fallthrough]];
    case 6: row(); [[fallthrough]];
    case 5: row(); [[fallthrough]];
    case 4: row(); [[fallthrough]];
    case 3: row(); [[fallthrough]];
    case 2: row(); [[fallthrough]];
    case 1: row(); [[fallthrough]];
    default: break;
    }
}

} // namespace

void copy_rom_font()
{
    uint32_t font = pc::get_vector(0x43).linear();
    int rows = std::min<int>(char_height, FONT_GLYPH_BYTES);
    font_table.fill(0);
    for (uint32_t c = 0; c < 256; ++c) {
        for (int r = 0; r < rows; ++r)
            font_table[c * FONT_GLYPH_BYTES + static_cast<uint32_t>(r)] =
                pc::peek8(font + c * char_height + static_cast<uint32_t>(r));
    }
}

void prepare_solid_colours()
{
    InterruptsOff off;
    gc_write(GC_ENABLE_SET_RESET, 0x0F);
    gc_write(GC_MODE, GC_MODE_WRITE2_READ1);
    gc_write(GC_DATA_ROTATE, GC_FUNCTION_REPLACE);
    gc_write(GC_BIT_MASK, 0xFF);
    gc_write(GC_COLOUR_DONT_CARE, 0);
    for (uint8_t i = 0; i < 16; ++i) {
        uint16_t at = static_cast<uint16_t>(solid_colour_offset + i);
        (void)video_read(video_segment, at);
        video_write(video_segment, at, i);
    }
    gc_write(GC_MODE, GC_MODE_WRITE0_READ1);
}

void paint_cells(const uint16_t* source, uint16_t count, uint16_t offset)
{
    unsigned row = offset / 160u;
    unsigned column = (offset % 160u) / 2u;
    // A run outside the screen, or one that would wrap, paints only what
    // lies on its own row: the planes after the screen hold the solid colours.
    if (row >= screen_height || column >= bytes_per_row || char_height == 0)
        return;
    count = static_cast<uint16_t>(std::min<unsigned>(count, bytes_per_row - column));

    call_real_mouse(0x0002);
    if (cursor_drawn)
        toggle_cursor();

    int rows = std::min<int>(char_height, MAX_GLYPH_ROWS);
    uint16_t address = static_cast<uint16_t>(row * char_height * bytes_per_row + column);
    unsigned owner_index = offset / 2u;
    for (uint16_t i = 0; i < count; ++i, ++owner_index, ++address) {
        uint8_t c = static_cast<uint8_t>(source[i]);
        uint8_t a = static_cast<uint8_t>(source[i] >> 8);
        uint8_t foreground = a & 0x0F;
        uint8_t background = a >> 4;
        if (a == OWNERSHIP_ATTR) {
            // The cell becomes a black window for the graphics of owner c.
            owner_map[owner_index] = c;
            c = ' ';
            foreground = 0;
            background = 0;
        } else {
            owner_map[owner_index] = 0;
        }
        InterruptsOff off;
        gc_write(GC_ENABLE_SET_RESET, 0x0F);
        gc_write(GC_MODE, GC_MODE_WRITE0_READ1);
        gc_write(GC_DATA_ROTATE, GC_FUNCTION_REPLACE);
        gc_write(GC_COLOUR_DONT_CARE, 0);
        (void)video_read(video_segment, static_cast<uint16_t>(solid_colour_offset + background));
        gc_write(GC_SET_RESET, foreground);
        write_glyph_rows(&font_table[c * FONT_GLYPH_BYTES], video_segment, address, rows, bytes_per_row);
    }

    call_real_mouse(0x0001);
    update_cursor();
}

void paint_cells_run_hook(pc::FarPtr dest, const uint16_t* source, uint16_t count, bool shadow,
                          uint8_t shadow_attr)
{
    uint16_t offset = static_cast<uint16_t>(dest.off - screen_buffer.off);
    if (!shadow) {
        paint_cells(source, count, offset);
        return;
    }
    // Darkened cells are painted as the write engine stores them in every
    // cached image, so a shadow looks the same however its cells arrive.
    // A run stays on one row, which the buffer holds whole.
    DrawBuffer dark;
    count = std::min<uint16_t>(count, MAX_VIEW_WIDTH);
    for (uint16_t i = 0; i < count; ++i)
        dark[i] = make_cell(cell_char(source[i]), shadow_attr);
    paint_cells(dark.data(), count, offset);
}

} // namespace corvane
