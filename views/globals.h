// The framework-wide globals that every view shares: the enabled commands,
// the kinds of events routed by position and by focus, shadow geometry and
// colours, and the view that `exec_view` is running.
#pragma once

#include <array>
#include <cstdint>

#include "core/point.h"
#include "views/command_set.h"

namespace corvane {

class View;

extern CommandSet current_commands;
extern bool commands_changed;
extern uint16_t positional_events;
extern uint16_t focused_events;
extern Point min_window_size;
extern Point shadow_size;
extern uint8_t shadow_attr;
extern bool show_markers;
extern uint8_t error_attr;
extern std::array<uint8_t, 6> marker_chars;
extern View* modal_top;

// Every global back to its initial value, as at program start.
void reset_view_globals();

} // namespace corvane
