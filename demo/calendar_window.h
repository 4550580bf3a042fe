// The calendar's window: a small cyan window, moved and closed only,
// around one calendar view.
#pragma once

#include <cstdint>

#include "views/window.h"

namespace codemo {

inline constexpr uint16_t TYPE_ID_CALENDAR_WINDOW = 10021;

class CalendarWindow : public corvane::Window {
public:
    CalendarWindow();
    // Stored exactly as a window; its calendar comes back as its subview.
    explicit CalendarWindow(corvane::Stream& s) : Window(s) {}

protected:
    ~CalendarWindow() override = default;
};

// The calendar's view and window, for streams.
void register_calendar_types();

} // namespace codemo
