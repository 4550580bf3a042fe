// A choice group whose value holds one bit per item, item i in bit i, so
// that only its first 16 items can be marked.
#pragma once

#include "dialogs/choice_group.h"

namespace corvane {

inline constexpr uint16_t TYPE_ID_CHECK_GROUP = 15;

// The items a check group's value has bits for.
inline constexpr int CHECK_GROUP_BITS = 16;

class CheckGroup : public ChoiceGroup {
public:
    CheckGroup(const Rect& bounds, ChoiceItem* items) : ChoiceGroup(bounds, items) {}
    explicit CheckGroup(Stream& s) : ChoiceGroup(s) {}

    void draw() override;
    // Items past the value's bits are shown but never marked or toggled.
    bool item_marked(int index) override;
    void item_pressed(int index) override;

protected:
    ~CheckGroup() override = default;
};

} // namespace corvane
