#include "demo/demo_menus.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "app/menu.h"
#include "app/status_def.h"
#include "core/keys.h"
#include "demo/demo_commands.h"

namespace codemo {

using namespace corvane;

namespace {

// The system menu's title: its hot key is the three-bar glyph of code
// page 437 (0xF0), which Alt+Space stands for.
constexpr std::string_view SYSTEM_MENU_TITLE = "~\xF0~";

// One line of a pull-down menu; an empty name is a separator line.
struct MenuLine {
    std::string_view name;
    std::string_view key_text;
    uint16_t key_code;
    uint16_t command;
    uint16_t help_ctx;
};

// One entry of the bar with the menu it pulls down.
struct MenuColumn {
    std::string_view title;
    uint16_t help_ctx;
    std::span<const MenuLine> lines;
};

struct StatusEntry {
    std::string_view text;   // empty: a key that is never drawn
    uint16_t key_code;
    uint16_t command;
};

constexpr MenuLine SEPARATOR = {"", "", 0, 0, 0};

constexpr std::array<MenuLine, 7> SYSTEM_LINES = {{
    {"~A~bout", "", 0, CMD_ABOUT, HELP_ABOUT_ITEM},
    SEPARATOR,
    {"~P~uzzle", "", 0, CMD_PUZZLE, HELP_PUZZLE_ITEM},
    {"Ca~l~endar", "", 0, CMD_CALENDAR, HELP_CALENDAR_ITEM},
    {"Ascii ~t~able", "", 0, CMD_ASCII_TABLE, HELP_ASCII_TABLE_ITEM},
    {"~S~tyx", "", 0, CMD_STYX, HELP_NONE},
    {"~C~alculator", "", 0, CMD_CALCULATOR, HELP_CALCULATOR},
}};

constexpr std::array<MenuLine, 5> FILE_LINES = {{
    {"~O~pen...", "F3", KEY_F3, CMD_OPEN_FILE, HELP_OPEN_ITEM},
    {"~C~hange dir...", "", 0, CMD_CHANGE_DIR, HELP_CHANGE_DIR_ITEM},
    SEPARATOR,
    {"~D~OS shell", "", 0, CMD_DOS_SHELL, HELP_DOS_SHELL_ITEM},
    {"E~x~it", "Alt-X", KEY_ALT_X, CMD_QUIT, HELP_EXIT_ITEM},
}};

constexpr std::array<MenuLine, 6> WINDOWS_LINES = {{
    {"~R~esize/move", "Ctrl-F5", KEY_CTRL_F5, CMD_RESIZE, HELP_RESIZE_ITEM},
    {"~Z~oom", "F5", KEY_F5, CMD_ZOOM, HELP_ZOOM_ITEM},
    {"~N~ext", "F6", KEY_F6, CMD_NEXT, HELP_NEXT_ITEM},
    {"~C~lose", "Alt-F3", KEY_ALT_F3, CMD_CLOSE, HELP_CLOSE_ITEM},
    {"~T~ile", "", 0, CMD_TILE, HELP_TILE_ITEM},
    {"C~a~scade", "", 0, CMD_CASCADE, HELP_CASCADE_ITEM},
}};

constexpr std::array<MenuLine, 5> OPTIONS_LINES = {{
    {"~M~ouse...", "", 0, CMD_MOUSE_OPTIONS, HELP_MOUSE_ITEM},
    {"~C~olors...", "", 0, CMD_COLORS, HELP_COLORS_ITEM},
    SEPARATOR,
    {"~S~ave desktop", "", 0, CMD_SAVE_DESKTOP, HELP_SAVE_DESKTOP_ITEM},
    {"~R~etrieve desktop", "", 0, CMD_RETRIEVE_DESKTOP, HELP_RETRIEVE_DESKTOP_ITEM},
}};

constexpr std::array<MenuColumn, 4> MENU_TABLE = {{
    {SYSTEM_MENU_TITLE, HELP_SYSTEM_MENU, SYSTEM_LINES},
    {"~F~ile", HELP_FILE_MENU, FILE_LINES},
    {"~W~indows", HELP_WINDOWS_MENU, WINDOWS_LINES},
    {"~O~ptions", HELP_OPTIONS_MENU, OPTIONS_LINES},
}};

constexpr std::array<StatusEntry, 6> STATUS_TABLE = {{
    {"~F1~ Help", KEY_F1, CMD_HELP},
    {"~F3~ Open", KEY_F3, CMD_OPEN_FILE},
    {"~Alt-F3~ Close", KEY_ALT_F3, CMD_CLOSE},
    {"~F5~ Zoom", KEY_F5, CMD_ZOOM},
    {"", KEY_F10, CMD_MENU},
    {"", KEY_CTRL_F5, CMD_RESIZE},
}};

// The builders chain from the last record backwards. Each framework
// builder takes over what it is given and frees it when the heap refuses
// its own record, so nothing here frees anything.
Menu* build_pull_down(std::span<const MenuLine> lines)
{
    MenuItem* items = nullptr;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (line->name.empty())
            items = new_menu_separator(items);
        else
            items = new_menu_item(line->name, line->key_text, line->key_code, line->command, line->help_ctx, items);
    }
    return new_menu(items);
}

} // namespace

Menu* build_demo_menu()
{
    MenuItem* columns = nullptr;
    for (auto column = MENU_TABLE.rbegin(); column != MENU_TABLE.rend(); ++column)
        columns = new_submenu_item(column->title, column->help_ctx, build_pull_down(column->lines), columns);
    return new_menu(columns);
}

StatusDef* build_demo_status_defs()
{
    StatusItem* items = nullptr;
    for (auto entry = STATUS_TABLE.rbegin(); entry != STATUS_TABLE.rend(); ++entry)
        items = new_status_key(entry->text, entry->key_code, entry->command, items);
    return new_status_def(0, 0xFFFF, items, nullptr);
}

} // namespace codemo
