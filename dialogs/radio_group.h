// A choice group whose value is the index of the one chosen item: moving
// the current item with the arrows chooses it too.
#pragma once

#include "dialogs/choice_group.h"

namespace corvane {

inline constexpr uint16_t TYPE_ID_RADIO_GROUP = 14;

class RadioGroup : public ChoiceGroup {
public:
    RadioGroup(const Rect& bounds, ChoiceItem* items) : ChoiceGroup(bounds, items) {}
    explicit RadioGroup(Stream& s) : ChoiceGroup(s) {}

    void draw() override;
    // The current item follows the chosen one.
    void set_data(const void* record) override;
    bool item_marked(int index) override;
    void item_pressed(int index) override;
    void focus_moved(int index) override;

protected:
    ~RadioGroup() override = default;
};

} // namespace corvane
