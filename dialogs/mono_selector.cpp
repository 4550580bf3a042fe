/*
 * Shows one of four attribute bytes as a radio item and keeps value in step with the dialog: a
 * CMD_COLOR_SET broadcast sets it from outside, and choosing an item sets it and tells the owner.
 */
#include "dialogs/mono_selector.h"

#include "dialogs/color_commands.h"
#include "views/view_group.h"

namespace corvane {

namespace {

// A bullet in the PC character set.
constexpr uint8_t MARKER_BULLET = 7;

ChoiceItem* mono_items()
{
    // The order must match MONO_ATTRIBUTES, since an item's index picks its attribute.
    return choice_item("Normal",
                       choice_item("Highlight", choice_item("Underline", choice_item("Inverse", nullptr))));
}

bool is_item(int index)
{
    return index >= 0 && index < static_cast<int>(MONO_ATTRIBUTES.size());
}

} // namespace

MonoSelector::MonoSelector(const Rect& bounds) : ChoiceGroup(bounds, mono_items())
{
    event_mask |= EVT_BROADCAST;
}

void MonoSelector::draw()
{
    draw_box(" ( ) ", MARKER_BULLET);
}

void MonoSelector::handle_event(Event& event)
{
    ChoiceGroup::handle_event(event);
    if (event.what == EVT_BROADCAST && event.message.command == CMD_COLOR_SET) {
        // An attribute outside the table is kept as it is and leaves no item marked.
        value = event.message.info_byte();
        refresh();
    }
}

bool MonoSelector::item_marked(int index)
{
    return is_item(index) && MONO_ATTRIBUTES[static_cast<size_t>(index)] == value;
}

void MonoSelector::item_pressed(int index)
{
    choose(index);
}

void MonoSelector::focus_moved(int index)
{
    choose(index);
}

void MonoSelector::choose(int index)
{
    if (!is_item(index))
        return;
    value = MONO_ATTRIBUTES[static_cast<size_t>(index)];
    // Inverse, 0x70, is announced as foreground 0 and background 7.
    message(owner, EVT_BROADCAST, CMD_FOREGROUND_CHANGED, info_from_word(value & 0x0F));
    message(owner, EVT_BROADCAST, CMD_BACKGROUND_CHANGED, info_from_word(static_cast<uint16_t>(value >> 4)));
}

} // namespace corvane
