// The event manager: turns the BIOS keyboard and the mouse driver into
// events. It polls and never blocks; the mouse driver's callback queues
// button changes that the poll then turns into presses, releases, moves and
// auto-repeats with their double-click and timing rules.
#pragma once

#include <cstdint>

#include "core/event.h"
#include "core/mouse_queue.h"
#include "core/point.h"

namespace corvane {

// Settings; the program may change them at any time.
extern uint16_t double_click_delay;   // ticks; initially 8
extern uint16_t auto_repeat_delay;    // ticks; initially 8
extern bool swap_mouse_buttons;

// Mouse state, written by the driver's callback.
extern uint8_t mouse_button_count;    // 0: no mouse, every mouse operation does nothing
extern bool mouse_events_on;
extern uint8_t mouse_buttons;
extern Point mouse_where;
extern uint8_t mouse_report_flag;
extern MouseQueue mouse_queue;

// Turns a position read straight from the driver (function 0x03) into the
// eighths of a cell its callback reports, in place. The default keeps it,
// as a text-mode driver counts eight units a cell; a screen driver whose
// mouse driver reads in pixels puts its own here while it translates the
// callback.
using MouseReadScale = void (*)(uint16_t& x, uint16_t& y);
extern MouseReadScale mouse_read_scale;
void default_mouse_read_scale(uint16_t& x, uint16_t& y);

// Once at start-up: find the driver, reset it and learn its button count.
void detect_mouse();

// Take the pointer's place and buttons, install the callback and show the
// pointer (only with a mouse); stop removes both and may be called more
// than once.
void start_events();
void stop_events();

void show_mouse_pointer();
void hide_mouse_pointer();

// The next event of each device, or an all-zero event when there is none.
void poll_mouse_event(Event& event);
void poll_key_event(Event& event);

// The driver calls this through its installed routine, in interrupt context.
void mouse_callback(uint16_t condition, uint16_t buttons, uint16_t x, uint16_t y);

// Key translation: the letter or digit of an Alt key code, the Alt key code
// of a character, and the cursor key that a control key stands for.
char alt_key_char(uint16_t key_code);
uint16_t alt_key_code(char ch);
uint16_t ctrl_key_to_arrow(uint16_t key_code);

// Forget every setting and state, as at program start (tests run many).
void reset_event_manager();

} // namespace corvane
