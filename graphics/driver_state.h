// The graphics driver's variables: cell and screen geometry in pixels, the
// video segment, and the interrupt vectors it replaced while video runs.
// Set by the mode set; read by the painter, the cursor and the lines.
#pragma once

#include <cstdint>

#include "platform/memory.h"

namespace corvane {

extern uint8_t char_width;
extern uint8_t char_height;
extern uint16_t pixel_width;
extern uint16_t pixel_height;
extern uint16_t bytes_per_row;
extern uint16_t video_segment;

// The vectors of interrupts 0x10 and 0x33 as they were before the hooks;
// valid while `hooks_installed`.
extern pc::FarPtr saved_video_vector;
extern pc::FarPtr saved_mouse_vector;
extern bool hooks_installed;

// The mouse driver itself, bypassing the hook when it is installed;
// nothing when there is no driver.
void call_real_mouse(uint16_t function);

// Forget every setting: the state of a driver that has set no mode yet.
void reset_driver_state();

} // namespace corvane
