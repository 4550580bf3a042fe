// The demo's own command numbers and help contexts. The framework's
// commands stay below these; tile and cascade sit under 256 so that the
// idle step can disable them while nothing on the desktop can be arranged.
#pragma once

#include <cstdint>

#include "views/commands.h"

namespace codemo {

inline constexpr uint16_t CMD_TILE = 25;
inline constexpr uint16_t CMD_CASCADE = 26;
inline constexpr uint16_t CMD_OPEN_FILE = 1000;
inline constexpr uint16_t CMD_CHANGE_DIR = 1001;
inline constexpr uint16_t CMD_ABOUT = 1002;
inline constexpr uint16_t CMD_PUZZLE = 1003;
inline constexpr uint16_t CMD_CALENDAR = 1004;
inline constexpr uint16_t CMD_ASCII_TABLE = 1005;
inline constexpr uint16_t CMD_CALCULATOR = 1006;
inline constexpr uint16_t CMD_MOUSE_OPTIONS = 1007;
inline constexpr uint16_t CMD_COLORS = 1008;
inline constexpr uint16_t CMD_DOS_SHELL = 1009;
inline constexpr uint16_t CMD_SAVE_DESKTOP = 1010;
inline constexpr uint16_t CMD_RETRIEVE_DESKTOP = 1011;
inline constexpr uint16_t CMD_STYX = 1012;
// Sent to every desktop window on each idle pass; the Styx window animates on it.
inline constexpr uint16_t CMD_STYX_TICK = 1013;

// Help contexts: numbers given to views and menu items, which the help
// file maps to its topics.
inline constexpr uint16_t HELP_VIEWER = 2;
inline constexpr uint16_t HELP_PUZZLE = 3;
inline constexpr uint16_t HELP_CALCULATOR = 4;
inline constexpr uint16_t HELP_CALENDAR = 5;
inline constexpr uint16_t HELP_ASCII_TABLE = 6;
inline constexpr uint16_t HELP_SYSTEM_MENU = 7;
inline constexpr uint16_t HELP_ABOUT_ITEM = 8;
inline constexpr uint16_t HELP_PUZZLE_ITEM = 9;
inline constexpr uint16_t HELP_CALENDAR_ITEM = 10;
inline constexpr uint16_t HELP_ASCII_TABLE_ITEM = 11;
inline constexpr uint16_t HELP_FILE_MENU = 13;
inline constexpr uint16_t HELP_OPEN_ITEM = 14;
inline constexpr uint16_t HELP_CHANGE_DIR_ITEM = 15;
inline constexpr uint16_t HELP_DOS_SHELL_ITEM = 16;
inline constexpr uint16_t HELP_EXIT_ITEM = 17;
inline constexpr uint16_t HELP_WINDOWS_MENU = 18;
inline constexpr uint16_t HELP_RESIZE_ITEM = 19;
inline constexpr uint16_t HELP_ZOOM_ITEM = 20;
inline constexpr uint16_t HELP_TILE_ITEM = 21;
inline constexpr uint16_t HELP_CASCADE_ITEM = 22;
inline constexpr uint16_t HELP_NEXT_ITEM = 23;
inline constexpr uint16_t HELP_CLOSE_ITEM = 25;
inline constexpr uint16_t HELP_OPTIONS_MENU = 26;
inline constexpr uint16_t HELP_MOUSE_ITEM = 27;
inline constexpr uint16_t HELP_COLORS_ITEM = 28;
inline constexpr uint16_t HELP_SAVE_DESKTOP_ITEM = 29;
inline constexpr uint16_t HELP_RETRIEVE_DESKTOP_ITEM = 30;
inline constexpr uint16_t HELP_OPEN_DIALOG = 31;
inline constexpr uint16_t HELP_CHANGE_DIR_DIALOG = 37;
inline constexpr uint16_t HELP_MOUSE_DIALOG = 38;
inline constexpr uint16_t HELP_COLOR_DIALOG = 39;

} // namespace codemo
