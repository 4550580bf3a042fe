/*
 * Builds the palette dialog and links its parts: the group list hands a chain to the item list,
 * whose focus comes back here as a palette index. handle_event() turns that index into a pointer
 * into palette_copy for the sample, and the sample announces the byte so that the choosers show
 * it. A colour picked in a chooser goes back to the sample, which writes through that pointer, so
 * get_data() needs no collecting step. The pointers stay good because palette_copy is an array
 * inside the dialog and is refilled in place.
 */
#include "dialogs/color_dialog.h"

#include <algorithm>
#include <cstring>

#include "dialogs/button.h"
#include "dialogs/color_commands.h"
#include "dialogs/color_group_list.h"
#include "dialogs/color_item_list.h"
#include "dialogs/color_sample.h"
#include "dialogs/color_selector.h"
#include "dialogs/label.h"
#include "dialogs/mono_selector.h"
#include "views/scroll_bar.h"

namespace corvane {

namespace {

constexpr std::string_view SAMPLE_TEXT = "Text ";

void show_or_hide(View* v, bool shown)
{
    if (!v)
        return;
    if (shown)
        v->show();
    else
        v->hide();
}

// Hidden before it goes in, so it never appears, even for a moment.
void insert_hidden(ViewGroup& group, View* v)
{
    if (!v)
        return;
    v->hide();
    group.insert(v);
}

} // namespace

ColorDialog::ColorDialog(Palette palette, ColorGroup* groups) : Dialog(Rect(0, 0, 61, 18), "Colors")
{
    options |= OPT_CENTER_X | OPT_CENTER_Y;
    copy_palette(palette.data());

    auto* group_bar = new ScrollBar(Rect(18, 3, 19, 14));
    insert(group_bar);
    group_list = new ColorGroupList(Rect(3, 3, 18, 14), group_bar, groups);
    // The list owns the chain from here on; if it could not be made, nothing else would free it.
    if (!group_list)
        free_color_groups(groups);
    insert(group_list);
    insert(new Label(Rect(2, 2, 8, 3), "~G~roup", group_list));

    // Depends on group_list as well as groups, since without the list the chain has just been
    // freed.
    ColorItem* first_items = group_list && groups ? groups->items : nullptr;
    auto* item_bar = new ScrollBar(Rect(41, 3, 42, 14));
    insert(item_bar);
    auto* item_list = new ColorItemList(Rect(21, 3, 41, 14), item_bar, first_items);
    insert(item_list);
    insert(new Label(Rect(20, 2, 25, 3), "~I~tem", item_list));

    fore_selector = new ColorSelector(Rect(45, 3, 57, 7), ColorKind::FOREGROUND);
    insert(fore_selector);
    fore_label = new Label(Rect(45, 2, 57, 3), "~F~oreground", fore_selector);
    insert(fore_label);
    back_selector = new ColorSelector(Rect(45, 9, 57, 11), ColorKind::BACKGROUND);
    insert(back_selector);
    back_label = new Label(Rect(45, 8, 57, 9), "~B~ackground", back_selector);
    insert(back_label);

    sample = new ColorSample(Rect(44, 12, 58, 14), SAMPLE_TEXT);
    insert(sample);

    mono_selector = new MonoSelector(Rect(44, 3, 59, 8));
    insert_hidden(*this, mono_selector);
    mono_label = new Label(Rect(43, 2, 49, 3), "~C~olor", mono_selector);
    insert_hidden(*this, mono_label);

    // Done after the sample and the choosers are inserted, because set_color() broadcasts through
    // the owner to bring the choosers to this byte.
    if (sample && first_items)
        sample->set_color(palette_entry(first_items->index));

    insert(new Button(Rect(36, 15, 46, 17), "O~K~", CMD_OK, BUTTON_DEFAULT));
    insert(new Button(Rect(48, 15, 58, 17), "Cancel", CMD_CANCEL, BUTTON_NORMAL));
    select_next(false);
}

void ColorDialog::copy_palette(const uint8_t* palette)
{
    palette_copy.fill(0);
    // A length byte of 255 gives 256 bytes, exactly the array; a null palette leaves length 0, so
    // palette_entry() refuses every index.
    if (palette)
        std::memcpy(palette_copy.data(), palette, size_t{palette[0]} + 1);
}

uint8_t* ColorDialog::palette_entry(int index)
{
    if (index < 1 || index > palette_copy[0])
        return nullptr;
    return &palette_copy[static_cast<size_t>(index)];
}

uint16_t ColorDialog::data_size()
{
    return COLOR_DIALOG_RECORD_SIZE;
}

void ColorDialog::get_data(void* record)
{
    std::memcpy(record, palette_copy.data(), palette_copy.size());
}

void ColorDialog::set_data(const void* record)
{
    copy_palette(static_cast<const uint8_t*>(record));
    // Entry 1 serves a dialog without groups; otherwise move_focus(0) below leads on to the first
    // group's first item.
    if (sample)
        sample->set_color(palette_entry(1));
    if (group_list) {
        group_list->move_focus(0);
        group_list->refresh();
    }
    show_choosers_for_screen();
    if (group_list)
        group_list->select();
}

void ColorDialog::show_choosers_for_screen()
{
    // Monochrome screens are the ones that mark the focus with characters.
    const bool colour = !show_markers;
    for (View* v : {static_cast<View*>(fore_label), static_cast<View*>(fore_selector), static_cast<View*>(back_label),
                    static_cast<View*>(back_selector)})
        show_or_hide(v, colour);
    show_or_hide(mono_selector, !colour);
    show_or_hide(mono_label, !colour);
}

void ColorDialog::handle_event(Event& event)
{
    Dialog::handle_event(event);
    if (event.what == EVT_BROADCAST && event.message.command == CMD_NEW_COLOR_INDEX && sample)
        sample->set_color(palette_entry(event.message.info_byte()));
}

} // namespace corvane
