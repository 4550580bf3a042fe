/*
 * Builds and frees singly linked chains of named records, and reads them by count and by position.
 * color_item and color_group each put one record in front of a chain they take over, so a table is
 * written as nested calls and grows from its last record to its first. Names are copied through
 * own_name, and freeing a group chain frees each group's items along with it.
 */
#include "dialogs/color_group.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/memory.h"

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
    // Position 2 follows `next` twice; a chain of two records has then run out, and the answer is
    // null.
    for (; chain && position > 0; --position)
        chain = chain->next;
    return chain;
}

// A copy of the name as an owned string, from the checked allocation.
// False when memory is short; an empty name needs no block.
bool own_name(std::string_view name, OwnedString*& out)
{
    out = nullptr;
    size_t length = std::min(name.size(), size_t{MAX_STRING_LENGTH});
    if (length == 0)
        return true;
    // One byte more than the characters, for the length in front of them: a name of four takes
    // five.
    void* block = alloc_checked(length + 1);
    if (!block)
        return false;
    out = new (block) OwnedString{static_cast<uint8_t>(length)};
    std::memcpy(out->chars(), name.data(), length);
    return true;
}

} // namespace

// Since this is noexcept, a null from it makes the new expression yield null without running the
// constructor; color_item tests for that.
void* ColorItem::operator new(size_t bytes) noexcept
{
    return alloc_checked(bytes);
}

void* ColorGroup::operator new(size_t bytes) noexcept
{
    return alloc_checked(bytes);
}

ColorItem* color_item(std::string_view name, uint8_t index, ColorItem* next)
{
    auto* item = new ColorItem;
    if (!item || !own_name(name, item->name)) {
        // A failed own_name leaves the name null, so only the record itself is left to delete.
        delete item;
        free_color_items(next);
        return nullptr;
    }
    item->index = index;
    item->next = next;
    return item;
}

ColorGroup* color_group(std::string_view name, ColorItem* items, ColorGroup* next)
{
    auto* group = new ColorGroup;
    if (!group || !own_name(name, group->name)) {
        delete group;
        free_color_items(items);
        free_color_groups(next);
        return nullptr;
    }
    group->items = items;
    group->next = next;
    return group;
}

void free_color_items(ColorItem* items)
{
    while (items) {
        // Read before the delete, which ends the record holding it.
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
    // A negative max_length becomes 0; converted to size_t unclamped, it would count as a huge
    // length.
    return std::string(text_of(name).substr(0, static_cast<size_t>(std::max(max_length, 0))));
}

} // namespace corvane
