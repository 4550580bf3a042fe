/*
 * Builds, walks and frees the singly linked chains of colour groups and items. Tables are written
 * as nested calls, so a chain is built from its last record forward, and freeing a group takes its
 * items and their names along.
 */
#include "dialogs/color_group.h"

#include <algorithm>

namespace corvane {

namespace {

template <class Record>
int count_of(const Record* chain)
{
    int n = 0;
    for (; chain; chain = chain->next)
        ++n;
    return n;
}

template <class Record>
Record* record_at(Record* chain, int position)
{
    if (position < 0)
        return nullptr;
    // Position 2 takes two steps; a chain that ends earlier leaves null, which is the answer past
    // the end.
    for (; chain && position > 0; --position)
        chain = chain->next;
    return chain;
}

} // namespace

ColorItem* color_item(std::string_view name, uint8_t index, ColorItem* next)
{
    auto* item = new ColorItem;
    if (!item) {
        // The nested call has already built `next`, and with no record to hold it the caller would
        // lose the chain.
        free_color_items(next);
        return nullptr;
    }
    item->name = own_string(name);
    item->index = index;
    item->next = next;
    return item;
}

ColorGroup* color_group(std::string_view name, ColorItem* items, ColorGroup* next)
{
    auto* group = new ColorGroup;
    if (!group) {
        free_color_items(items);
        free_color_groups(next);
        return nullptr;
    }
    group->name = own_string(name);
    group->items = items;
    group->next = next;
    return group;
}

void free_color_items(ColorItem* items)
{
    while (items) {
        // Read before the delete, which takes the link with it.
        ColorItem* next = items->next;
        free_string(items->name);
        delete items;
        items = next;
    }
}

void free_color_groups(ColorGroup* groups)
{
    while (groups) {
        ColorGroup* next = groups->next;
        free_color_items(groups->items);
        free_string(groups->name);
        delete groups;
        groups = next;
    }
}

int color_item_count(const ColorItem* items)
{
    return count_of(items);
}

int color_group_count(const ColorGroup* groups)
{
    return count_of(groups);
}

ColorItem* color_item_at(ColorItem* items, int position)
{
    return record_at(items, position);
}

ColorGroup* color_group_at(ColorGroup* groups, int position)
{
    return record_at(groups, position);
}

std::string list_text(const OwnedString* name, int max_length)
{
    // A negative width counts as 0; cast directly to size_t it would become huge and let the whole
    // name through.
    return std::string(text_of(name).substr(0, static_cast<size_t>(std::max(max_length, 0))));
}

} // namespace corvane
