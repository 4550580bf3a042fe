/*
 * Builds the fixed-size calendar window and registers it and its view for streams.
 */
#include "demo/calendar_window.h"

#include "demo/calendar_view.h"
#include "objects/type_registry.h"

namespace codemo {

using namespace corvane;

CalendarWindow::CalendarWindow() : Window(Rect(1, 1, 23, 11), "Calendar", 0)
{
    flags &= static_cast<uint8_t>(~(WINDOW_GROW | WINDOW_ZOOM));
    grow_mode = 0;
    window_palette = WINDOW_CYAN;
    Rect r = extent();
    // Leaves the frame's border free: 22 by 10 cells shrink to 20 by 8.
    r.grow(-1, -1);
    insert(new CalendarView(r));
}

void register_calendar_types()
{
    register_class<CalendarView, TYPE_ID_CALENDAR_VIEW>();
    register_class<CalendarWindow, TYPE_ID_CALENDAR_WINDOW>();
}

} // namespace codemo
