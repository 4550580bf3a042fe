/*
 * Shows the group chain as list lines and, when the focus moves to an existing group, broadcasts
 * that group's items for the item list to adopt.
 */
#include "dialogs/color_group_list.h"

#include "dialogs/color_commands.h"
#include "views/view_group.h"

namespace corvane {

ColorGroupList::ColorGroupList(const Rect& bounds, ScrollBar* v_bar_, ColorGroup* groups_)
    : ListView(bounds, 1, nullptr, v_bar_), groups(groups_)
{
    set_range(color_group_count(groups));
}

ColorGroupList::~ColorGroupList()
{
    free_color_groups(groups);
}

void ColorGroupList::move_focus(int item)
{
    ListView::move_focus(item);
    // A position past the end, as with an empty chain, announces nothing.
    if (const ColorGroup* g = color_group_at(groups, item))
        message(owner, EVT_BROADCAST, CMD_NEW_COLOR_ITEM, g->items);
}

std::string ColorGroupList::item_text(int item, int max_length)
{
    const ColorGroup* g = color_group_at(groups, item);
    return g ? list_text(g->name, max_length) : std::string();
}

} // namespace corvane
