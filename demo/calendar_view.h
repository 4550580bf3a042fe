// A month calendar: the month's name and year over a grid of weeks from
// Sunday, today's date in its own colour, and two arrow marks in the title
// line that step to the next and the previous month, as + and - and the
// Down and Up keys do.
#pragma once

#include <cstdint>

#include "views/view.h"

namespace codemo {

inline constexpr uint16_t TYPE_ID_CALENDAR_VIEW = 10020;

// The years a calendar shows: four digits fit its title line.
inline constexpr uint16_t CALENDAR_FIRST_YEAR = 1;
inline constexpr uint16_t CALENDAR_LAST_YEAR = 9999;

// The Gregorian calendar: every fourth year is a leap year, except the
// centuries that 400 does not divide.
constexpr bool is_leap_year(uint16_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}
// Days of `month` (1 to 12) in `year`.
uint16_t days_in_month(uint16_t month, uint16_t year);
// 0 = Sunday to 6 = Saturday.
int day_of_week(int day, int month, int year);

class CalendarView : public corvane::View {
public:
    // Shows the month of today's date, read from the system clock.
    explicit CalendarView(const corvane::Rect& bounds);
    // Load constructor: the view's fields, then the shown year and month;
    // today's date is read from the clock again. A month outside 1 to 12
    // or a year of more than four digits marks the stream's read error.
    explicit CalendarView(corvane::Stream& s);

    void draw() override;
    void handle_event(corvane::Event& event) override;

    void store(corvane::Stream& s) const;

    void next_month();
    void previous_month();

    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t days = 0;
    uint16_t cur_year = 0;
    uint16_t cur_month = 0;
    uint16_t cur_day = 0;

protected:
    ~CalendarView() override = default;

private:
    void read_today();
};

} // namespace codemo
