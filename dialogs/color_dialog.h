// The dialog that edits an application palette: a list of colour groups,
// the items of the focused group, foreground and background choosers (a
// monochrome chooser in their place on monochrome screens) and a sample of
// the attribute being edited. It works on its own copy of the palette,
// which is its data record; whether the copy is installed is the caller's
// choice.
#pragma once

#include <array>
#include <cstdint>

#include "dialogs/color_group.h"
#include "dialogs/dialog.h"

namespace corvane {

class ColorGroupList;
class ColorSample;
class ColorSelector;
class Label;
class MonoSelector;

// A palette string of up to 255 entries: the length byte, then the entries.
inline constexpr uint16_t COLOR_DIALOG_RECORD_SIZE = 256;
using PaletteRecord = std::array<uint8_t, COLOR_DIALOG_RECORD_SIZE>;

class ColorDialog : public Dialog {
public:
    // The dialog takes over `groups`, which should hold at least one group;
    // the palette starts as a copy of `palette`.
    ColorDialog(Palette palette, ColorGroup* groups);

    uint16_t data_size() override;
    // The whole palette copy, length byte first.
    void get_data(void* record) override;
    void handle_event(Event& event) override;
    // `record` is a palette string: its length byte and that many entries
    // are read, nothing beyond.
    void set_data(const void* record) override;

    // The byte of palette entry `index` in the copy, or null for index 0 or
    // one past the palette's length, which name nothing to edit.
    uint8_t* palette_entry(int index);

    ColorSample* sample = nullptr;
    ColorGroupList* group_list = nullptr;
    Label* fore_label = nullptr;
    ColorSelector* fore_selector = nullptr;
    Label* back_label = nullptr;
    ColorSelector* back_selector = nullptr;
    Label* mono_label = nullptr;
    MonoSelector* mono_selector = nullptr;
    PaletteRecord palette_copy{};

protected:
    ~ColorDialog() override = default;

private:
    void copy_palette(const uint8_t* palette);
    // The two colour choosers and their labels, or the monochrome one.
    void show_choosers_for_screen();
};

} // namespace corvane
