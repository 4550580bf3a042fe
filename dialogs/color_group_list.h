// The colour dialog's list of groups, one name to a line. It owns the
// chain of groups, and moving its focus hands the focused group's items to
// the item list.
#pragma once

#include <string>

#include "dialogs/color_group.h"
#include "views/list_view.h"

namespace corvane {

class ColorGroupList : public ListView {
public:
    // Takes over `groups`; the range is the number of groups.
    ColorGroupList(const Rect& bounds, ScrollBar* v_bar, ColorGroup* groups);

    // Broadcasts CMD_NEW_COLOR_ITEM with the group's item chain.
    void move_focus(int item) override;
    std::string item_text(int item, int max_length) override;

    ColorGroup* groups = nullptr;  // owning

protected:
    // The chain goes with the list, freed while the list still exists.
    ~ColorGroupList() override;
};

} // namespace corvane
