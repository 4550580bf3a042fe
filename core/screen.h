// The screen variables of the event-and-video module, the replaceable video
// entry points, and the hook through which the write engine stores runs of
// cells into the screen when the snow flag is set.
#pragma once

#include <cstdint>

#include "platform/memory.h"

namespace corvane {

inline constexpr uint16_t MODE_TEXT_BW80 = 0x0002;
inline constexpr uint16_t MODE_TEXT_COLOR80 = 0x0003;
inline constexpr uint16_t MODE_TEXT_MONO = 0x0007;
inline constexpr uint16_t MODE_EGA_GRAPHICS = 0x0010;
inline constexpr uint16_t MODE_VGA_GRAPHICS = 0x0012;
inline constexpr uint16_t MODE_FONT_8X8 = 0x0100;
inline constexpr uint16_t MODE_AUTO = 0x00FF;

extern uint16_t screen_mode;
extern uint8_t screen_width;
extern uint8_t screen_height;
extern pc::FarPtr screen_buffer;
extern bool retrace_sync;
extern uint16_t default_cursor_shape;
extern uint16_t startup_screen_mode;

// The BIOS text cursor's shape: start line in the high byte, end line in the
// low one; CURSOR_SHAPE_HIDDEN hides it.
inline constexpr uint16_t CURSOR_SHAPE_HIDDEN = 0x2000;
uint16_t bios_cursor_shape();
void set_bios_cursor_shape(uint16_t shape);

// Stores `count` (at least 1) cells from `source` at `dest` in the screen
// buffer; with `shadow` set every character goes with `shadow_attr`.
using ScreenRunHook = void (*)(pc::FarPtr dest, const uint16_t* source, uint16_t count, bool shadow,
                               uint8_t shadow_attr);
extern ScreenRunHook screen_run_hook;
void default_screen_run_hook(pc::FarPtr dest, const uint16_t* source, uint16_t count, bool shadow,
                             uint8_t shadow_attr);

// The replaceable entry points and their text-mode defaults.
using VideoEntry = void (*)();
using SetModeEntry = void (*)(uint16_t mode);
extern VideoEntry start_video;
extern VideoEntry stop_video;
extern SetModeEntry set_screen_mode;
void default_start_video();
void default_stop_video();
void default_set_screen_mode(uint16_t mode);
void clear_screen();

// Module start-up of the event-and-video module: detect the text mode.
void init_video_module();

} // namespace corvane
