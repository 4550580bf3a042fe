// The command numbers the framework itself uses and its help contexts.
// Applications number their own commands around these; 0-255 can be
// disabled, 256 and above are always enabled.
#pragma once

#include <cstdint>

namespace corvane {

inline constexpr uint16_t CMD_VALID = 0;
inline constexpr uint16_t CMD_QUIT = 1;
inline constexpr uint16_t CMD_MENU = 3;
inline constexpr uint16_t CMD_CLOSE = 4;
inline constexpr uint16_t CMD_ZOOM = 5;
inline constexpr uint16_t CMD_RESIZE = 6;
inline constexpr uint16_t CMD_NEXT = 7;
inline constexpr uint16_t CMD_PREV = 8;
inline constexpr uint16_t CMD_HELP = 9;
inline constexpr uint16_t CMD_OK = 10;
inline constexpr uint16_t CMD_CANCEL = 11;
inline constexpr uint16_t CMD_YES = 12;
inline constexpr uint16_t CMD_NO = 13;
inline constexpr uint16_t CMD_DEFAULT = 14;

// Broadcasts.
inline constexpr uint16_t CMD_RECEIVED_FOCUS = 50;
inline constexpr uint16_t CMD_RELEASED_FOCUS = 51;
inline constexpr uint16_t CMD_COMMAND_SET_CHANGED = 52;
inline constexpr uint16_t CMD_SCROLL_BAR_CHANGED = 53;
inline constexpr uint16_t CMD_SCROLL_BAR_CLICKED = 54;
inline constexpr uint16_t CMD_SELECT_WINDOW_NUM = 55;
inline constexpr uint16_t CMD_LIST_ITEM_CHOSEN = 56;
// Given by a group to each of its subviews and to itself when a subview
// has left it; info = the view. Whoever kept a reference to it lets it go.
inline constexpr uint16_t CMD_VIEW_REMOVED = 57;
inline constexpr uint16_t CMD_RECORD_HISTORY = 60;
inline constexpr uint16_t CMD_GRAB_DEFAULT = 61;
inline constexpr uint16_t CMD_RELEASE_DEFAULT = 62;

// Help contexts.
inline constexpr uint16_t HELP_NONE = 0;
inline constexpr uint16_t HELP_DRAGGING = 1;

} // namespace corvane
