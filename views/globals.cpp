/*
 * Defines the state shared by the views and restores it on request. The start values are written
 * twice, in the definitions and in reset_view_globals, so a changed default must be changed in
 * both; only the command set comes from one helper.
 */
#include "views/globals.h"

#include "core/event.h"
#include "views/commands.h"

namespace corvane {

namespace {
// Every command but the window commands, which a selected window enables.
CommandSet initial_commands()
{
    CommandSet s = CommandSet::all();
    s.disable_cmd(CommandSet{CMD_CLOSE, CMD_ZOOM, CMD_RESIZE, CMD_NEXT, CMD_PREV});
    return s;
}
}

CommandSet current_commands = initial_commands();
bool commands_changed = false;
uint16_t positional_events = EVT_MOUSE;
uint16_t focused_events = EVT_KEYBOARD | EVT_COMMAND;
Point min_window_size{16, 6};
Point shadow_size{2, 1};
uint8_t shadow_attr = 0x08;
bool show_markers = false;
uint8_t error_attr = 0xCF;
std::array<uint8_t, 6> marker_chars{0xAF, 0xAE, 0x1A, 0x1B, 0x20, 0x20};
View* modal_top = nullptr;

void reset_view_globals()
{
    current_commands = initial_commands();
    commands_changed = false;
    positional_events = EVT_MOUSE;
    focused_events = EVT_KEYBOARD | EVT_COMMAND;
    min_window_size = {16, 6};
    shadow_size = {2, 1};
    shadow_attr = 0x08;
    show_markers = false;
    error_attr = 0xCF;
    marker_chars = {0xAF, 0xAE, 0x1A, 0x1B, 0x20, 0x20};
    // Only the pointer is cleared; the view it named is not destroyed here.
    modal_top = nullptr;
}

} // namespace corvane
