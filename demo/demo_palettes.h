// The demo's three application palettes (colour, black-and-white and
// monochrome), each a length byte and 71 attribute entries: the backdrop,
// menus and status line, three window palettes, dialogs and the help window.
#pragma once

#include <array>
#include <cstdint>

#include "views/palette.h"

namespace codemo {

inline constexpr int DEMO_PALETTE_SIZE = 71;

// Entries by their first index in the palette.
inline constexpr int PAL_BACKDROP = 1;
inline constexpr int PAL_MENUS = 2;         // 2-7, shared with the status line
inline constexpr int PAL_BLUE_WINDOW = 8;   // 8-15
inline constexpr int PAL_CYAN_WINDOW = 16;  // 16-23
inline constexpr int PAL_GRAY_WINDOW = 24;  // 24-31
inline constexpr int PAL_DIALOG = 32;       // 32-63
inline constexpr int PAL_HELP_WINDOW = 64;  // 64-71

using DemoPalette = std::array<uint8_t, DEMO_PALETTE_SIZE + 1>;

// Indexed by PALETTE_COLOR, PALETTE_BLACK_WHITE and PALETTE_MONOCHROME. Not
// constant: the colour dialog edits the one in use in place.
extern std::array<DemoPalette, 3> demo_palettes;

// The palette for a choice of the screen set-up; an unknown one gets colour.
corvane::Palette demo_palette(uint16_t choice);

// Every palette back to the values the program starts with.
void reset_demo_palettes();

} // namespace codemo
