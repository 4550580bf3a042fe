/*
 * Shows one month as a title, a line of weekday names and six week rows, and steps it by mouse or
 * keyboard. The month on show is kept apart from today's date, which is read from DOS when the
 * view is built or loaded and serves as starting month, as fallback for an unusable stored month
 * and as the day to highlight. Stepping changes only the month and year; drawing works out the
 * layout anew from them.
 */
#include "demo/calendar_view.h"

#include <string_view>

#include "core/fills.h"
#include "core/format_text.h"
#include "core/keys.h"
#include "objects/stream.h"
#include "platform/pc.h"

namespace codemo {

using namespace corvane;

namespace {

constexpr int ROW_CELLS = 20;
// A month of 31 days that starts on a Saturday fills 6 + 31 = 37 cells, more than five weeks hold.
constexpr int WEEK_ROWS = 6;
constexpr uint16_t NORMAL_COLOR = 6;
constexpr uint16_t TODAY_COLOR = 7;

constexpr uint16_t DAYS_PER_MONTH[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr std::string_view MONTH_NAMES[12] = {
    "January   ", "February  ", "March     ", "April     ", "May       ", "June      ",
    "July      ", "August    ", "September ", "October   ", "November  ", "December  ",
};
constexpr std::string_view DAY_HEADER = "Su Mo Tu We Th Fr Sa";
// Drawn from cell 14, so the marks land in cells 15 and 18, the ones the mouse handling tests.
constexpr std::string_view TITLE_TAIL = " \x1E  \x1F";

// The cells of the two arrow marks in the title line.
constexpr Point NEXT_MARK{15, 0};
constexpr Point PREVIOUS_MARK{18, 0};

bool can_show(uint16_t month, uint16_t year)
{
    return month >= 1 && month <= 12 && year >= CALENDAR_FIRST_YEAR && year <= CALENDAR_LAST_YEAR;
}

} // namespace

uint16_t days_in_month(uint16_t month, uint16_t year)
{
    if (month < 1 || month > 12)
        return 0;
    return static_cast<uint16_t>(DAYS_PER_MONTH[month - 1] + (month == 2 && is_leap_year(year) ? 1 : 0));
}

// Returns 0 for Sunday to 6 for Saturday in the Gregorian calendar. For 1 March 2024 the month
// becomes 1, and 2 + 1 + 24 + 6 + 5 - 40 = -2, which wraps to 5, a Friday.
int day_of_week(int day, int month, int year)
{
    // Counted from March, so that the leap day ends the counted year.
    if (month < 3) {
        // January and February become months 11 and 12 of the year before.
        month += 10;
        --year;
    } else {
        month -= 2;
    }
    int century = year / 100;
    int y = year % 100;
    int w = ((26 * month - 2) / 10 + day + y + y / 4 + century / 4 - 2 * century) % 7;
    // The remainder takes the sign of the sum, which the century term can make negative.
    return w < 0 ? w + 7 : w;
}

CalendarView::CalendarView(const Rect& bounds) : View(bounds)
{
    options |= OPT_SELECTABLE;
    // Holding the button on an arrow keeps stepping.
    event_mask |= EVT_MOUSE_AUTO;
    read_today();
    year = cur_year;
    month = cur_month;
    refresh();
}

CalendarView::CalendarView(Stream& s) : View(s)
{
    // Today is not stored, so a loaded calendar marks the current date; the fallback below needs
    // it too.
    read_today();
    year = s.read16();
    month = s.read16();
    if (!can_show(month, year)) {
        // The month indexes the tables: a damaged one never reaches them.
        if (s.status == STREAM_OK)
            s.error(STREAM_READ_ERROR, 0);
        year = cur_year;
        month = cur_month;
    }
}

void CalendarView::store(Stream& s) const
{
    View::store(s);
    s.write16(year);
    s.write16(month);
}

void CalendarView::read_today()
{
    pc::Regs r;
    r.ax = 0x2A00;   // DOS: get the date
    pc::int86(0x21, r);
    // DOS returns the year in CX, the month in DH and the day in DL.
    cur_year = r.cx;
    cur_month = r.dh();
    cur_day = r.dl();
}

// December of the last year stays put, so the result remains within the range that can be shown.
void CalendarView::next_month()
{
    if (month < 12) {
        ++month;
    } else if (year < CALENDAR_LAST_YEAR) {
        month = 1;
        ++year;
    }
}

void CalendarView::previous_month()
{
    if (month > 1) {
        --month;
    } else if (year > CALENDAR_FIRST_YEAR) {
        month = 12;
        --year;
    }
}

void CalendarView::handle_event(Event& event)
{
    View::handle_event(event);
    // The calendar takes nothing away from the views after it.
    if (!(state & STATE_SELECTED))
        return;
    if (event.what == EVT_MOUSE_DOWN || event.what == EVT_MOUSE_AUTO) {
        Point p = to_local(event.mouse.where);
        if (p == NEXT_MARK) {
            next_month();
            refresh();
        }
        if (p == PREVIOUS_MARK) {
            previous_month();
            refresh();
        }
    } else if (event.what == EVT_KEY_DOWN) {
        if (event.key.char_code() == '+' || event.key.key_code == KEY_DOWN)
            next_month();
        if (event.key.char_code() == '-' || event.key.key_code == KEY_UP)
            previous_month();
        refresh();
    }
}

void CalendarView::draw()
{
    auto normal = static_cast<uint8_t>(map_color(NORMAL_COLOR));
    auto today = static_cast<uint8_t>(map_color(TODAY_COLOR));
    DrawBuffer b;
    if (!can_show(month, year)) {
        // Every way in keeps the month in range; a field set from outside
        // shows an empty calendar rather than reading past the tables.
        fill_cells(b, 0, ' ', normal, ROW_CELLS);
        write_row(0, 0, ROW_CELLS, size.y, b);
        return;
    }
    int first = day_of_week(1, month, year);
    days = days_in_month(month, year);

    fill_cells(b, 0, ' ', normal, ROW_CELLS);
    move_text_to_cells(b, 0, MONTH_NAMES[month - 1], normal);
    move_text_to_cells(b, 10, format_text("%4d", {{format_int(year)}}), normal);
    move_text_to_cells(b, 14, TITLE_TAIL, normal);
    write_row(0, 0, ROW_CELLS, 1, b);

    fill_cells(b, 0, ' ', normal, ROW_CELLS);
    move_text_to_cells(b, 0, DAY_HEADER, normal);
    write_row(0, 1, ROW_CELLS, 1, b);

    // Starts at zero or below unless the month begins on a Sunday. With a Friday start, 5, it runs
    // from -4, so five cells stay blank and day 1 lands in column 5, at cell 15.
    int d = 1 - first;
    for (int row = 0; row < WEEK_ROWS; ++row) {
        fill_cells(b, 0, ' ', normal, ROW_CELLS);
        for (int j = 0; j < 7; ++j, ++d) {
            if (d < 1 || d > days)
                continue;
            bool is_today = year == cur_year && month == cur_month && d == cur_day;
            move_text_to_cells(b, 3 * j, format_text("%2d", {{format_int(d)}}), is_today ? today : normal);
        }
        write_row(0, 2 + row, ROW_CELLS, 1, b);
    }
}

} // namespace codemo
