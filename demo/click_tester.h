// The line of the mouse dialog on which double clicks are tried: each
// double click switches it between its two colours, so the user sees at
// once whether the chosen speed took the two presses for one.
#pragma once

#include <string_view>

#include "dialogs/fixed_text.h"

namespace codemo {

class ClickTester : public corvane::FixedText {
public:
    ClickTester(const corvane::Rect& bounds, std::string_view text);

    void draw() override;
    // The dialog's label colours: normal, and selected while switched.
    corvane::Palette palette() override;
    void handle_event(corvane::Event& event) override;

    bool clicked = false;

protected:
    ~ClickTester() override = default;
};

} // namespace codemo
