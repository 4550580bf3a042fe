/*
 * Shows one group's items and swaps in another chain when the group list broadcasts it. Each swap
 * ends in a palette index broadcast, which moves the sample to the new first item or, for an empty
 * chain, off the palette.
 */
#include "dialogs/color_item_list.h"

#include "dialogs/color_commands.h"
#include "views/view_group.h"

namespace corvane {

ColorItemList::ColorItemList(const Rect& bounds, ScrollBar* v_bar_, ColorItem* items_)
    : ListView(bounds, 1, nullptr, v_bar_), items(items_)
{
    set_range(color_item_count(items));
}

void ColorItemList::handle_event(Event& event)
{
    ListView::handle_event(event);
    if (event.what == EVT_BROADCAST && event.message.command == CMD_NEW_COLOR_ITEM)
        set_items(static_cast<ColorItem*>(event.message.info));
}

void ColorItemList::set_items(ColorItem* items_)
{
    // Stored before the focus moves, since move_focus() looks the item up in this chain.
    items = items_;
    set_range(color_item_count(items));
    if (items)
        move_focus(0);
    else
        message(owner, EVT_BROADCAST, CMD_NEW_COLOR_INDEX, info_from_word(0));
    refresh();
}

void ColorItemList::move_focus(int item)
{
    ListView::move_focus(item);
    if (const ColorItem* p = color_item_at(items, item))
        message(owner, EVT_BROADCAST, CMD_NEW_COLOR_INDEX, info_from_word(p->index));
}

std::string ColorItemList::item_text(int item, int max_length)
{
    const ColorItem* p = color_item_at(items, item);
    return p ? list_text(p->name, max_length) : std::string();
}

} // namespace corvane
