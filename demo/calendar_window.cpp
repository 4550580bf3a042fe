#include "demo/calendar_window.h"

#include "app/app_types.h"
#include "demo/calendar_view.h"

namespace codemo {

using namespace corvane;

CalendarWindow::CalendarWindow() : Window(Rect(1, 1, 23, 11), "Calendar", 0)
{
    flags &= static_cast<uint8_t>(~(WINDOW_GROW | WINDOW_ZOOM));
    grow_mode = 0;
    window_palette = WINDOW_CYAN;
    Rect r = extent();
    r.grow(-1, -1);
    insert(new CalendarView(r));
}

namespace {
const TypeRecord CALENDAR_VIEW_RECORD = record_of<CalendarView>(TYPE_ID_CALENDAR_VIEW);
const TypeRecord CALENDAR_WINDOW_RECORD = record_of<CalendarWindow>(TYPE_ID_CALENDAR_WINDOW);
}

void register_calendar_types()
{
    register_type_record(CALENDAR_VIEW_RECORD);
    register_type_record(CALENDAR_WINDOW_RECORD);
}

} // namespace codemo
