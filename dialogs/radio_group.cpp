#include "dialogs/radio_group.h"

namespace corvane {

namespace {
// A bullet in the PC character set.
constexpr uint8_t MARKER_BULLET = 7;
}

void RadioGroup::draw()
{
    draw_box(" ( ) ", MARKER_BULLET);
}

void RadioGroup::set_data(const void* record)
{
    ChoiceGroup::set_data(record);
    // A value that names no item chooses nothing, and the current item
    // stays one that exists.
    if (value < item_count())
        current = static_cast<int16_t>(value);
    refresh();
}

bool RadioGroup::item_marked(int index)
{
    return index == value;
}

void RadioGroup::item_pressed(int index)
{
    value = static_cast<uint16_t>(index);
}

void RadioGroup::focus_moved(int index)
{
    value = static_cast<uint16_t>(index);
}

} // namespace corvane
