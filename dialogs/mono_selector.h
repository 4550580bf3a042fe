// The colour dialog's chooser on monochrome screens: four radio items for
// the attributes such a screen can show. Its value is the attribute byte
// itself, and choosing one announces both of its nibbles.
#pragma once

#include <array>
#include <cstdint>

#include "dialogs/choice_group.h"

namespace corvane {

// The attributes of "Normal", "Highlight", "Underline" and "Inverse".
inline constexpr std::array<uint8_t, 4> MONO_ATTRIBUTES = {0x07, 0x0F, 0x01, 0x70};

class MonoSelector : public ChoiceGroup {
public:
    explicit MonoSelector(const Rect& bounds);

    void draw() override;
    void handle_event(Event& event) override;
    bool item_marked(int index) override;
    void item_pressed(int index) override;
    void focus_moved(int index) override;

protected:
    ~MonoSelector() override = default;

private:
    void choose(int index);
};

} // namespace corvane
