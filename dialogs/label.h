// The caption of another control: clicking it or pressing its hot key
// selects that control, and it lights up while the control has the focus.
#pragma once

#include <cstdint>
#include <string_view>

#include "dialogs/fixed_text.h"

namespace corvane {

inline constexpr uint16_t TYPE_ID_LABEL = 18;

class Label : public FixedText {
public:
    // `link` is the control the label names, a sibling in the same owner;
    // it may be absent.
    Label(const Rect& bounds, std::string_view text, View* link);
    explicit Label(Stream& s);

    void draw() override;
    Palette palette() override;
    void handle_event(Event& event) override;

    void store(Stream& s) const;

    // The link while it is one of the owner's subviews, else absent: a
    // control removed from the dialog is never touched through it.
    View* linked_control() const;

    View* link = nullptr;  // non-owning
    bool highlighted = false;

protected:
    ~Label() override = default;

private:
    // Whether clicks and hot keys act: the label and its control are shown.
    bool is_live() const;
    void select_link();
};

} // namespace corvane
