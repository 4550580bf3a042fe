// "~M~ouse...": the double-click speed on a bar that takes effect as it
// moves, a line to try double clicks on, and the exchange of the left and
// right buttons. Its data record is the check box's word, bit 0 the
// exchange; Cancel puts the speed back as it was.
#pragma once

#include <cstdint>

#include "dialogs/dialog.h"

namespace corvane {
class ScrollBar;
}

namespace codemo {

// The slowest double click the bar offers, in ticks.
inline constexpr int MAX_DOUBLE_CLICK_DELAY = 20;

class MouseDialog : public corvane::Dialog {
public:
    MouseDialog();

    void handle_event(corvane::Event& event) override;

    corvane::ScrollBar* delay_bar = nullptr;  // non-owning; one of the subviews
    uint16_t old_delay = 0;

protected:
    ~MouseDialog() override = default;
};

// Runs the dialog on the event manager's settings: the exchange of the
// buttons is read back unless the dialog was cancelled.
void edit_mouse_options();

} // namespace codemo
