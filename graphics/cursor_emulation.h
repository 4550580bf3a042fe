// The text cursor in graphics mode: an XOR image of the cursor's lines in
// its cell, drawn and erased so that it never blinks and never stays behind
// when the cell under it is repainted or the cursor moves.
#pragma once

#include <cstdint>

#include "core/screen.h"

namespace corvane {

inline constexpr uint16_t CURSOR_HIDDEN_BITS = 0xE000;

extern uint16_t cursor_position;  // row in the high byte, column in the low byte
extern uint16_t cursor_shape;     // start line high, end line low; bits 13-15: hidden
extern bool cursor_drawn;         // the XOR image is on the screen

// Flips the image in or out of the screen (and the flag).
void toggle_cursor();

// Brings the image in line with the shape: drawn when visible, else not.
void update_cursor();

// The cursor state after a mode set: hidden, at (0, 0), not drawn.
void reset_cursor_emulation();

// A BIOS cursor shape made for the 8-line text cell, moved to the same
// place relative to the bottom of the current font; hidden shapes and
// shapes within lines 0-7 come back as they are.
uint16_t adapt_cursor_shape(uint16_t shape);

} // namespace corvane
