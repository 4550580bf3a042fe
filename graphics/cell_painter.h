// Paints runs of character cells into the 16-colour planar screen: glyphs
// from a copy of the BIOS graphics font over a background latched from an
// off-screen solid-colour byte, and the owner map of cells that belong to
// graphics views (attribute 0xFF).
#pragma once

#include <array>
#include <cstdint>

#include "platform/memory.h"

namespace corvane {

inline constexpr int FONT_GLYPH_BYTES = 16;
inline constexpr int OWNER_MAP_SIZE = 4096;
inline constexpr uint8_t OWNERSHIP_ATTR = 0xFF;

// Glyph c's row r is byte 16c + r, leftmost pixel in bit 7.
extern std::array<uint8_t, 256 * FONT_GLYPH_BYTES> font_table;
// One byte per cell at row x 80 + column: 0 or the owner id of a graphics view.
extern std::array<uint8_t, OWNER_MAP_SIZE> owner_map;
// First byte after the visible screen in every plane; bytes +0..+15 hold
// solid colours 0-15.
extern uint16_t solid_colour_offset;

// Copies `char_height` rows of every glyph from the font behind vector 0x43.
void copy_rom_font();

// Writes the sixteen solid-colour bytes after the visible screen.
void prepare_solid_colours();

// Paints `count` cells from `source` at byte `offset` of the 80-column
// screen buffer (row x 160 + column x 2). The run stays on one row.
void paint_cells(const uint16_t* source, uint16_t count, uint16_t offset);

// The write engine's screen hook in graphics mode: `dest` lies in the
// screen buffer at `video_segment`:0; with `shadow` set every cell is
// painted in `shadow_attr`, as the text screen and the cached images keep it.
void paint_cells_run_hook(pc::FarPtr dest, const uint16_t* source, uint16_t count, bool shadow,
                          uint8_t shadow_attr);

} // namespace corvane
