// The colour dialog's list of the items of one group. It takes the chain
// the group list announces, and moving its focus announces the palette
// index of the focused item.
#pragma once

#include <string>

#include "dialogs/color_group.h"
#include "views/list_view.h"

namespace corvane {

class ColorItemList : public ListView {
public:
    ColorItemList(const Rect& bounds, ScrollBar* v_bar, ColorItem* items);

    void handle_event(Event& event) override;
    // Broadcasts CMD_NEW_COLOR_INDEX with the item's palette index.
    void move_focus(int item) override;
    std::string item_text(int item, int max_length) override;

    // Replaces the items shown, focuses the first one and redraws. An empty
    // chain announces index 0: there is nothing left to edit.
    void set_items(ColorItem* items);

    ColorItem* items = nullptr;  // non-owning: the group list's

protected:
    ~ColorItemList() override = default;
};

} // namespace corvane
