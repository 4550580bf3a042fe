// The data of a menu tree: one MenuItem record per line of a menu and the
// Menu that heads each chain, with the builders that make them and the one
// operation that frees a whole tree. The records live on the program's heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "objects/heap_record.h"
#include "objects/owned_string.h"

namespace corvane {

class Stream;
struct Menu;

// Colour pairs of the menu palette: text in the low byte, the "~" part in
// the high byte.
inline constexpr uint16_t MENU_COLORS_NORMAL = 0x0301;
inline constexpr uint16_t MENU_COLORS_SELECTED = 0x0604;
inline constexpr uint16_t MENU_COLORS_DISABLED = 0x0202;
inline constexpr uint16_t MENU_COLORS_SELECTED_DISABLED = 0x0505;

// Names and key hints longer than this are cut when an item is built.
inline constexpr int MENU_TEXT_MAX_LENGTH = 31;

struct MenuItem : HeapRecord {
    MenuItem* next = nullptr;
    OwnedString* name = nullptr;     // owned; absent for a separator line
    uint16_t command = 0;            // 0: the item opens `submenu`
    bool disabled = false;
    uint16_t key_code = 0;           // hot key from anywhere; 0 = none
    uint16_t help_ctx = 0;
    OwnedString* param = nullptr;    // owned; command items: the key hint
    Menu* submenu = nullptr;         // owned; submenu items: the nested menu

    bool is_separator() const { return name == nullptr; }
    bool is_submenu() const { return name != nullptr && command == 0; }
};

struct Menu : HeapRecord {
    MenuItem* items = nullptr;
    MenuItem* default_item = nullptr;
};

// Each builder owns what it is given: a record it cannot make is answered
// with `next` (or null for a menu), and a submenu or item chain it was to
// take over is freed then, so a caller never frees either again.

// A command item; no record (the answer is `next`) for an empty name or
// command 0. `disabled` follows the current command set.
MenuItem* new_menu_item(std::string_view name, std::string_view param, uint16_t key_code, uint16_t command,
                        uint16_t help_ctx, MenuItem* next);
MenuItem* new_menu_separator(MenuItem* next);
// An item that opens `submenu`; no record for an empty name or no submenu.
MenuItem* new_submenu_item(std::string_view name, uint16_t help_ctx, Menu* submenu, MenuItem* next);
Menu* new_menu(MenuItem* items);
// Frees the menu, its items with their texts and every nested menu.
void dispose_menu(Menu* menu);

// The letter an item answers to: the character after its first "~",
// upper-cased; 0 when the name has none.
char hot_letter(const OwnedString* name);

// The stored form of a tree: each item introduced by 0xFF, the chain ended
// by 0x00; a nested menu follows its item in the same form. Reading always
// gives a menu (perhaps without items) whose default is its first item, or
// null when the heap refuses even that.
void write_menu(Stream& s, const Menu* menu);
Menu* read_menu(Stream& s);

} // namespace corvane
