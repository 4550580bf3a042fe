/*
 * Lets the user edit the palette in use through a colour dialog. Constant tables name the groups
 * and the palette entry behind each item, and demo_color_groups turns them into the linked lists
 * the dialog takes. edit_colors loads the current palette into the dialog, runs it and, unless it
 * is cancelled, copies the result over the matching record in demo_palettes before the screen is
 * redrawn. Palette records hold their length at index 0 and their entries from index 1.
 */
#include "demo/demo_colors.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <string_view>

#include "app/app_base.h"
#include "app/desktop.h"
#include "core/memory.h"
#include "demo/demo_commands.h"
#include "demo/demo_palettes.h"
#include "dialogs/color_dialog.h"

namespace codemo {

using namespace corvane;

namespace {

struct ItemEntry {
    std::string_view name;
    // A position in the palette record, counted from 1, since byte 0 is the length.
    uint8_t index;
};

struct GroupEntry {
    std::string_view name;
    std::span<const ItemEntry> items;
};

// The backdrop is entry 1: the dialogs' entries begin at 32, and editing
// the desktop must not recolour their frames.
constexpr ItemEntry DESKTOP_ITEMS[] = {{"Color", 1}};

constexpr ItemEntry MENU_ITEMS[] = {
    {"Normal", 2}, {"Disabled", 3}, {"Shortcut", 4}, {"Selected", 5}, {"Selected disabled", 6},
    {"Shortcut selected", 7},
};

constexpr ItemEntry DIALOG_ITEMS[] = {
    {"Frame/background", 33}, {"Frame icons", 34},       {"Scroll bar page", 35},   {"Scroll bar icons", 36},
    {"Static text", 37},      {"Label normal", 38},      {"Label selected", 39},    {"Label shortcut", 40},
    {"Button normal", 41},    {"Button default", 42},    {"Button selected", 43},   {"Button disabled", 44},
    {"Button shortcut", 45},  {"Button shadow", 46},     {"Cluster normal", 47},    {"Cluster selected", 48},
    {"Cluster shortcut", 49}, {"Input normal", 50},      {"Input selected", 51},    {"Input arrow", 52},
    {"History button", 53},   {"History sides", 54},     {"History bar page", 55},  {"History bar icons", 56},
    {"List normal", 57},      {"List focused", 58},      {"List selected", 59},     {"List divider", 60},
    {"Information pane", 61},
};

constexpr ItemEntry VIEWER_ITEMS[] = {
    {"Frame passive", 8}, {"Frame active", 9}, {"Frame icons", 10}, {"Scroll bar page", 11},
    {"Scroll bar icons", 12}, {"Text", 13},
};

// Entries 8 to 13 are the viewer's as well, so changing them here recolours both kinds of window;
// only 14 is listed for the puzzle alone.
constexpr ItemEntry PUZZLE_ITEMS[] = {
    {"Frame passive", 8}, {"Frame active", 9}, {"Frame icons", 10}, {"Scroll bar page", 11},
    {"Scroll bar icons", 12}, {"Normal text", 13}, {"Highlighted text", 14},
};

constexpr ItemEntry CALENDAR_ITEMS[] = {
    {"Frame passive", 16}, {"Frame active", 17}, {"Frame icons", 18}, {"Scroll bar page", 19},
    {"Scroll bar icons", 20}, {"Normal text", 21}, {"Current day", 22},
};

constexpr ItemEntry ASCII_TABLE_ITEMS[] = {
    {"Frame passive", 24}, {"Frame active", 25}, {"Frame icons", 26}, {"Scroll bar page", 27},
    {"Scroll bar icons", 28}, {"Text", 29},
};

constexpr GroupEntry GROUPS[] = {
    {"Desktop", DESKTOP_ITEMS},   {"Menus", MENU_ITEMS},       {"Dialogs/Calc", DIALOG_ITEMS},
    {"Viewer", VIEWER_ITEMS},     {"Puzzle", PUZZLE_ITEMS},    {"Calendar", CALENDAR_ITEMS},
    {"Ascii table", ASCII_TABLE_ITEMS},
};

// Chains are built back to front, each record in front of the ones after it.
ColorItem* item_chain(std::span<const ItemEntry> items)
{
    ColorItem* chain = nullptr;
    // Walking from the last item keeps the table's order: in the menu group, Disabled is made
    // before Normal, which is then put in front of it.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        chain = color_item(it->name, it->index, chain);
        if (!chain)
            return nullptr;
    }
    return chain;
}

// The entries of the palette in use take the edited ones; its length stays.
void install_palette(const PaletteRecord& edited)
{
    // The record is found by address, not by content, so palette() has to return the storage
    // inside demo_palettes and not a copy.
    const uint8_t* in_use = application->palette().data();
    for (DemoPalette& p : demo_palettes) {
        if (p.data() != in_use)
            continue;
        // The shorter length wins, so neither record is used past its count: an edited length of
        // 63 against 32 copies entries 1 to 32.
        const size_t n = std::min<size_t>(edited[0], p[0]);
        std::copy_n(edited.begin() + 1, n, p.begin() + 1);
    }
}

} // namespace

ColorGroup* demo_color_groups()
{
    ColorGroup* chain = nullptr;
    for (auto it = std::rbegin(GROUPS); it != std::rend(GROUPS); ++it) {
        ColorItem* items = item_chain(it->items);
        if (!items) {
            // The groups already linked have no other holder yet.
            free_color_groups(chain);
            return nullptr;
        }
        chain = color_group(it->name, items, chain);
        if (!chain)
            return nullptr;
    }
    return chain;
}

void edit_colors()
{
    if (!application || !desktop)
        return;
    ColorGroup* groups = demo_color_groups();
    auto* d = groups ? new ColorDialog(Palette(), groups) : nullptr;
    if (!d) {
        // Here groups is either null or still without a dialog to own it; once the dialog exists,
        // this function no longer frees the chain.
        free_color_groups(groups);
        application->out_of_memory();
        return;
    }
    d->help_ctx = HELP_COLOR_DIALOG;
    View* v = application->valid_view(d);
    if (!v)
        return;
    // Loaded before the dialog runs, so that editing starts from the present colours.
    v->set_data(application->palette().data());
    if (desktop->exec_view(v) != CMD_CANCEL) {
        PaletteRecord edited{};
        v->get_data(edited.data());
        install_palette(edited);
        // Every cached image holds the old colours.
        release_all_cache_buffers();
        application->redraw();
    }
    v->destroy();
}

} // namespace codemo
