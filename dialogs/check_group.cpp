/*
 * Marks items by testing bits of value and toggles them with exclusive or: pressing item 3 turns 0
 * into 8.
 */
#include "dialogs/check_group.h"

namespace corvane {

void CheckGroup::draw()
{
    draw_box(" [ ] ", 'X');
}

bool CheckGroup::item_marked(int index)
{
    return index >= 0 && index < CHECK_GROUP_BITS && (value & (1u << index)) != 0;
}

void CheckGroup::item_pressed(int index)
{
    if (index >= 0 && index < CHECK_GROUP_BITS)
        value = static_cast<uint16_t>(value ^ (1u << index));
}

} // namespace corvane
