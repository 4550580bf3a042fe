#include "app/menu.h"

#include "core/fills.h"
#include "objects/stream.h"
#include "views/view.h"

namespace corvane {

namespace {

// Deeper nesting than this in a stream is taken for damage: nobody builds
// such a tree, and reading it would only run the reader's stack out.
constexpr int MENU_MAX_DEPTH = 16;
constexpr uint8_t MENU_ITEM_INTRODUCER = 0xFF;
constexpr uint8_t MENU_END = 0x00;

OwnedString* own_menu_text(std::string_view text)
{
    return own_string(text.substr(0, MENU_TEXT_MAX_LENGTH));
}

// A stored text longer than the builders allow is cut the same way.
OwnedString* read_menu_text(Stream& s)
{
    OwnedString* text = s.read_str();
    if (text && text->length > MENU_TEXT_MAX_LENGTH) {
        OwnedString* cut = own_menu_text(text->text());
        free_string(text);
        text = cut;
    }
    return text;
}

void free_item(MenuItem* item)
{
    if (item->name) {
        if (item->command != 0)
            free_string(item->param);
        else
            dispose_menu(item->submenu);
    }
    free_string(item->name);
    delete item;
}

void free_items(MenuItem* item)
{
    while (item) {
        MenuItem* after = item->next;
        free_item(item);
        item = after;
    }
}

// A record with its name, or null (nothing kept) when the heap refuses either.
MenuItem* new_named_item(std::string_view name)
{
    auto* item = new MenuItem;
    if (!item)
        return nullptr;
    item->name = own_menu_text(name);
    if (!item->name) {
        delete item;
        return nullptr;
    }
    return item;
}

Menu* read_menu_at(Stream& s, int depth)
{
    MenuItem* first = nullptr;
    MenuItem** tail = &first;
    // Each item costs memory, so a damaged list cannot run on until the
    // heap is gone.
    while (s.status == STREAM_OK && s.read8() != MENU_END && s.has_room()) {
        OwnedString* name = read_menu_text(s);
        uint16_t command = s.read16();
        bool disabled = s.read8() != 0;
        uint16_t key_code = s.read16();
        uint16_t help_ctx = s.read16();
        OwnedString* param = nullptr;
        Menu* submenu = nullptr;
        if (name && command != 0) {
            param = read_menu_text(s);
        } else if (name) {
            if (depth >= MENU_MAX_DEPTH) {
                s.error(STREAM_READ_ERROR, 0);
                free_string(name);
                break;
            }
            submenu = read_menu_at(s, depth + 1);
        }
        auto* item = new MenuItem;
        // An item without its record, or a submenu item without its menu,
        // is left out; the rest of the tree is still read.
        if (!item || (name && command == 0 && !submenu)) {
            free_string(name);
            free_string(param);
            dispose_menu(submenu);
            delete item;
            continue;
        }
        item->name = name;
        item->command = command;
        item->disabled = disabled;
        item->key_code = key_code;
        item->help_ctx = help_ctx;
        item->param = param;
        item->submenu = submenu;
        *tail = item;
        tail = &item->next;
    }
    Menu* menu = new_menu(first);
    return menu;
}

} // namespace

MenuItem* new_menu_item(std::string_view name, std::string_view param, uint16_t key_code, uint16_t command,
                        uint16_t help_ctx, MenuItem* next)
{
    if (name.empty() || command == 0)
        return next;
    MenuItem* item = new_named_item(name);
    if (!item)
        return next;
    item->next = next;
    item->command = command;
    item->disabled = !View::is_command_enabled(command);
    item->key_code = key_code;
    item->help_ctx = help_ctx;
    item->param = own_menu_text(param);
    return item;
}

MenuItem* new_menu_separator(MenuItem* next)
{
    auto* item = new MenuItem;
    if (!item)
        return next;
    item->next = next;
    return item;
}

MenuItem* new_submenu_item(std::string_view name, uint16_t help_ctx, Menu* submenu, MenuItem* next)
{
    // The item takes over the submenu: one that cannot be made frees it
    // rather than losing it.
    MenuItem* item = name.empty() || !submenu ? nullptr : new_named_item(name);
    if (!item) {
        dispose_menu(submenu);
        return next;
    }
    item->next = next;
    item->help_ctx = help_ctx;
    item->submenu = submenu;
    return item;
}

Menu* new_menu(MenuItem* items)
{
    auto* menu = new Menu;
    if (!menu) {
        free_items(items);  // the menu took them over, so they go with it
        return nullptr;
    }
    menu->items = items;
    menu->default_item = items;
    return menu;
}

void dispose_menu(Menu* menu)
{
    if (!menu)
        return;
    free_items(menu->items);
    delete menu;
}

char hot_letter(const OwnedString* name)
{
    return hot_key_of(text_of(name));
}

void write_menu(Stream& s, const Menu* menu)
{
    for (const MenuItem* item = menu ? menu->items : nullptr; item; item = item->next) {
        s.write8(MENU_ITEM_INTRODUCER);
        s.write_str(item->name);
        s.write16(item->command);
        s.write8(item->disabled ? 1 : 0);
        s.write16(item->key_code);
        s.write16(item->help_ctx);
        if (!item->name)
            continue;
        if (item->command != 0)
            s.write_str(item->param);
        else
            write_menu(s, item->submenu);
    }
    s.write8(MENU_END);
}

Menu* read_menu(Stream& s)
{
    return read_menu_at(s, 0);
}

} // namespace corvane
