// The driver's replacement of the mouse interrupt while video runs: the
// program's event callback is recorded and the real driver calls a
// translating routine instead, which turns pixels into 1/8-cell units.
// Direct reads pass through in pixels.
#pragma once

#include <cstdint>

#include "platform/memory.h"
#include "platform/regs.h"

namespace corvane {

struct MousePixelPosition {
    int16_t x = 0;
    int16_t y = 0;
};

// The pointer's latest position in pixels, written in interrupt context.
extern MousePixelPosition mouse_pixel_position;

// The routine and call mask that the program asked the driver to install.
extern pc::FarPtr recorded_mouse_callback;
extern uint16_t recorded_mouse_mask;

void mouse_hook(pc::Regs& regs);

// Called by the mouse driver: AX condition bits, BX buttons, CX x, DX y.
void mouse_translate_callback(pc::Regs& regs);

// Pixels to eighths of a cell of the current font, in place: the callback's
// translation, and the event manager's for its own position reads while
// the hook is installed.
void pixels_to_mouse_units(uint16_t& x, uint16_t& y);

// Far addresses of the two routines (registered on first use).
pc::FarPtr mouse_hook_address();
pc::FarPtr mouse_translate_callback_address();

// No callback recorded, pointer at (0, 0).
void reset_mouse_hook();

} // namespace corvane
