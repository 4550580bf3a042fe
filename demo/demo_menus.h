// The demo's menu tree and status-line entries, kept as tables so that the
// bar and the line are built from one place and a test can read them back.
// Builders make the framework's heap records from the tables.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace corvane {
struct Menu;
struct StatusDef;
}

namespace codemo {

// The system menu's title: its hot key is the three-bar glyph of code
// page 437 (0xF0), which Alt+Space stands for.
inline constexpr std::string_view SYSTEM_MENU_TITLE = "~\xF0~";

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

std::span<const MenuColumn> demo_menu_table();
std::span<const StatusEntry> demo_status_table();

// The whole tree for the menu bar, and the one status definition covering
// every help context. Null when the heap refuses the outermost record.
corvane::Menu* build_demo_menu();
corvane::StatusDef* build_demo_status_defs();

} // namespace codemo
