// The calendar in the demo: its window and the month of the PC's date,
// February across the century years, the weekday a month starts on, today
// in its own colour, months stepped by keys, arrow clicks and held buttons,
// and the stored form with the months a damaged one must not show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/desktop.h"
#include "core/keys.h"
#include "demo/calendar_view.h"
#include "demo/calendar_window.h"
#include "demo/demo_commands.h"
#include "objects/stream.h"
#include "tests/demo/demo_fixture.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/memory_stream.h"

namespace codemo {
namespace {

using namespace corvane;
using corvane::testing::MemoryStream;

// Cyan window entries 6 and 7 of the demo's colour palette.
constexpr uint8_t NORMAL = 0x3E;
constexpr uint8_t TODAY = 0x21;

// The view's cells on the screen: the window's interior from desktop cell
// (2, 2), screen row 3.
constexpr int VIEW_COLUMN = 2;
constexpr int VIEW_ROW = 3;

pc::MachineConfig on(int year, int month, int day)
{
    pc::MachineConfig config = support::test_config();
    config.date = pc::DateTime{year, month, day, 9, 30, 0, 0};
    return config;
}

class CalendarTest : public demo_test::DemoAppFixture {
protected:
    // The window is opened by the command, as a user would do it. The date has to be in the
    // machine before that, because the view takes both today and its first month from the clock
    // when it is made.
    explicit CalendarTest(const pc::MachineConfig& config = on(2024, 6, 15)) : DemoAppFixture(config)
    {
        command(CMD_CALENDAR);
        window = dynamic_cast<CalendarWindow*>(desktop->first());
        view = window ? dynamic_cast<CalendarView*>(window->first()) : nullptr;
    }

    // Jumps straight to a month, past the stepping keys and their limits. The refresh is needed
    // before anything is checked: row() reads the screen, and the tests expect the view's day
    // count to fit the new month too.
    void show(uint16_t year, uint16_t month)
    {
        view->year = year;
        view->month = month;
        view->refresh();
    }
    // The view's row y as the screen shows it, the arrow marks as ^ and v.
    std::string row(int y)
    {
        hosts::ScreenText s = screen();
        std::string text;
        // Twenty cells are seven day columns of two digits with six gaps between them, 7 * 2 + 6,
        // the full width of the view.
        for (int x = 0; x < 20; ++x) {
            uint8_t ch = s.char_at(VIEW_COLUMN + x, VIEW_ROW + y);
            // 0x1E and 0x1F are triangles on the PC's screen but control characters in a string,
            // so they are swapped for printable ones.
            text += ch == 0x1E ? '^' : ch == 0x1F ? 'v' : static_cast<char>(ch);
        }
        return text;
    }
    std::vector<std::string> weeks()
    {
        std::vector<std::string> rows;
        // Row 0 is the title and row 1 the weekday names. A month takes up to six week rows, and
        // those it does not use come back as blanks, not left out.
        for (int y = 2; y < 8; ++y)
            rows.push_back(row(y));
        return rows;
    }
    // The days shown in today's colour, as text.
    std::string highlighted()
    {
        // Collects each cell in that colour in reading order, digit or not: a second marked day,
        // or a coloured blank beside the right one, would lengthen the string and fail the
        // comparison.
        hosts::ScreenText s = screen();
        std::string days;
        for (int y = 2; y < 8; ++y) {
            for (int x = 0; x < 20; ++x) {
                if (s.attr_at(VIEW_COLUMN + x, VIEW_ROW + y) == TODAY)
                    days += static_cast<char>(s.char_at(VIEW_COLUMN + x, VIEW_ROW + y));
            }
        }
        return days;
    }

    // Hands the event to the view directly, past the application and the window, and returns it as
    // the view left it, so that a test can see whether it was taken.
    Event send(uint16_t what, uint16_t key_code = 0, Point local = {})
    {
        Event e;
        e.what = what;
        if (what == EVT_KEY_DOWN) {
            e.key.key_code = key_code;
        } else {
            e.mouse.buttons = MOUSE_LEFT_BUTTON;
            e.mouse.where = view->to_global(local);
        }
        view->handle_event(e);
        return e;
    }
    std::pair<int, int> shown() const { return {view->year, view->month}; }

    CalendarWindow* window = nullptr;
    CalendarView* view = nullptr;
};

TEST_F(CalendarTest, TheCommandOpensTodaysMonthInItsWindow)
{
    ASSERT_NE(window, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(window->bounds(), Rect(1, 1, 23, 11));
    EXPECT_EQ(window->title(80), "Calendar");
    EXPECT_EQ(window->number, 0);
    EXPECT_EQ(window->flags, WINDOW_MOVE | WINDOW_CLOSE);
    EXPECT_EQ(window->grow_mode, 0);
    EXPECT_EQ(window->window_palette, WINDOW_CYAN);
    EXPECT_EQ(window->help_ctx, HELP_CALENDAR);
    EXPECT_EQ(view->bounds(), Rect(1, 1, 21, 9));
    EXPECT_TRUE(view->options & OPT_SELECTABLE);
    EXPECT_TRUE(view->event_mask & EVT_MOUSE_AUTO);
    EXPECT_TRUE(view->has_state(STATE_SELECTED));
    EXPECT_EQ(view->cur_year, 2024);
    EXPECT_EQ(view->cur_month, 6);
    EXPECT_EQ(view->cur_day, 15);
    EXPECT_EQ(shown(), std::make_pair(2024, 6));

    // June 2024 starts on a Saturday and takes all six week rows.
    EXPECT_EQ(row(0), "June      2024 ^  v ");
    EXPECT_EQ(row(1), "Su Mo Tu We Th Fr Sa");
    const std::vector<std::string> june = {
        "                   1", " 2  3  4  5  6  7  8", " 9 10 11 12 13 14 15",
        "16 17 18 19 20 21 22", "23 24 25 26 27 28 29", "30                  ",
    };
    EXPECT_EQ(weeks(), june);
    EXPECT_EQ(highlighted(), "15");
    // 14 June 2024 is a Friday, column 5 * 3 = 15, in the third week, row 2 + 2 = 4.
    EXPECT_EQ(screen().attr_at(VIEW_COLUMN + 15, VIEW_ROW + 4), NORMAL) << "14, beside today";
    EXPECT_EQ(view->days, 30);
}

TEST_F(CalendarTest, FebruaryFollowsTheGregorianLeapRule)
{
    struct Case {
        uint16_t year;
        uint16_t days;
        std::vector<std::string> weeks;
    };
    // 1900 and 2100 divide by 100 but not by 400 and have no leap day. 2000 divides by 400, and
    // 2024 by 4 but not by 100, so both have one.
    const Case cases[] = {
        {1900, 28, {"             1  2  3", " 4  5  6  7  8  9 10", "11 12 13 14 15 16 17", "18 19 20 21 22 23 24",
                    "25 26 27 28         ", "                    "}},
        {2000, 29, {"       1  2  3  4  5", " 6  7  8  9 10 11 12", "13 14 15 16 17 18 19", "20 21 22 23 24 25 26",
                    "27 28 29            ", "                    "}},
        {2100, 28, {"    1  2  3  4  5  6", " 7  8  9 10 11 12 13", "14 15 16 17 18 19 20", "21 22 23 24 25 26 27",
                    "28                  ", "                    "}},
        {2024, 29, {"             1  2  3", " 4  5  6  7  8  9 10", "11 12 13 14 15 16 17", "18 19 20 21 22 23 24",
                    "25 26 27 28 29      ", "                    "}},
    };
    for (const Case& c : cases) {
        show(c.year, 2);
        EXPECT_EQ(row(0), "February  " + std::to_string(c.year) + " ^  v ");
        EXPECT_EQ(view->days, c.days) << c.year;
        EXPECT_EQ(days_in_month(2, c.year), c.days) << c.year;
        EXPECT_EQ(weeks(), c.weeks) << c.year;
    }
    // A February of 28 days that starts on a Sunday fills four rows exactly.
    show(2015, 2);
    EXPECT_EQ(row(5), "22 23 24 25 26 27 28");
    EXPECT_EQ(row(6), "                    ");
}

TEST(CalendarRules, DayOfTheWeekAndMonthLengths)
{
    struct Case {
        int day, month, year, weekday;
    };
    // Weekdays count from 0 for Sunday, so 15 June 2024, a Saturday, is 6. The dates around the
    // end of February check the leap day: in 2000 the 29th is 2 and 1 March is 3, while in 1900
    // the 28th is 3 and 1 March already 4.
    const Case cases[] = {
        {1, 1, 2000, 6}, {29, 2, 2000, 2}, {1, 3, 2000, 3}, {1, 3, 1900, 4}, {28, 2, 1900, 3},
        {31, 12, 1999, 5}, {1, 1, 1980, 2}, {15, 6, 2024, 6}, {1, 2, 2100, 1}, {1, 1, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(day_of_week(c.day, c.month, c.year), c.weekday) << c.day << "." << c.month << "." << c.year;

    const uint16_t lengths_2023[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (uint16_t m = 1; m <= 12; ++m)
        EXPECT_EQ(days_in_month(m, 2023), lengths_2023[m - 1]) << m;
    EXPECT_EQ(days_in_month(0, 2023), 0);
    EXPECT_EQ(days_in_month(13, 2023), 0);
    EXPECT_TRUE(is_leap_year(1600));
    EXPECT_FALSE(is_leap_year(1700));
}

TEST_F(CalendarTest, KeysStepTheMonthAndTheYearAcrossItsEnds)
{
    show(2099, 12);
    send(EVT_KEY_DOWN, '+');
    EXPECT_EQ(shown(), std::make_pair(2100, 1));
    Event down = send(EVT_KEY_DOWN, KEY_DOWN);
    EXPECT_EQ(shown(), std::make_pair(2100, 2));
    EXPECT_EQ(down.what, EVT_KEY_DOWN) << "the calendar takes no key away";
    EXPECT_EQ(row(0), "February  2100 ^  v ");
    EXPECT_EQ(row(6), "28                  ");

    show(2000, 1);
    send(EVT_KEY_DOWN, '-');
    EXPECT_EQ(shown(), std::make_pair(1999, 12));
    EXPECT_EQ(row(0), "December  1999 ^  v ");
    send(EVT_KEY_DOWN, KEY_UP);
    EXPECT_EQ(shown(), std::make_pair(1999, 11));
    send(EVT_KEY_DOWN, 'x');
    send(EVT_KEY_DOWN, KEY_LEFT);
    EXPECT_EQ(shown(), std::make_pair(1999, 11));

    // Four digits is all the title line has room for.
    show(9999, 12);
    send(EVT_KEY_DOWN, '+');
    EXPECT_EQ(shown(), std::make_pair(9999, 12));
    // The other end is January of year 1, with no year 0 to step into. The title keeps four places
    // for the year, so 1 is padded with three blanks.
    show(1, 1);
    send(EVT_KEY_DOWN, '-');
    EXPECT_EQ(shown(), std::make_pair(1, 1));
    EXPECT_EQ(row(0), "January      1 ^  v ");
}

TEST_F(CalendarTest, OnlyTheTwoArrowMarksTakeClicksAndHeldButtons)
{
    // Column 15 is the up mark, which goes forward. The press itself steps once, and each repeat
    // from a held button steps once more.
    send(EVT_MOUSE_DOWN, 0, Point{15, 0});
    EXPECT_EQ(shown(), std::make_pair(2024, 7));
    send(EVT_MOUSE_AUTO, 0, Point{15, 0});
    EXPECT_EQ(shown(), std::make_pair(2024, 8));
    // Column 18, the down mark, goes back: one press and two repeats take August to May.
    send(EVT_MOUSE_DOWN, 0, Point{18, 0});
    send(EVT_MOUSE_AUTO, 0, Point{18, 0});
    send(EVT_MOUSE_AUTO, 0, Point{18, 0});
    EXPECT_EQ(shown(), std::make_pair(2024, 5));
    // The neighbours of both marks, the cell under the first one, and cells among the title and
    // the days: the hit test is exact to one cell, and a miss leaves the event as it was.
    for (Point p : {Point{14, 0}, Point{16, 0}, Point{17, 0}, Point{19, 0}, Point{15, 1}, Point{0, 0}, Point{3, 4}}) {
        Event e = send(EVT_MOUSE_DOWN, 0, p);
        EXPECT_EQ(shown(), std::make_pair(2024, 5)) << p.x << "," << p.y;
        EXPECT_EQ(e.what, EVT_MOUSE_DOWN);
    }
}

TEST_F(CalendarTest, AViewThatIsNotSelectedTakesNoKeysOrClicks)
{
    // The events go straight to the view here, so it is the view's own check of this state that
    // has to refuse them.
    view->set_state(STATE_SELECTED, false);
    send(EVT_KEY_DOWN, '+');
    send(EVT_MOUSE_DOWN, 0, Point{15, 0});
    EXPECT_EQ(shown(), std::make_pair(2024, 6));
}

TEST_F(CalendarTest, TodayIsMarkedOnlyInTodaysMonth)
{
    send(EVT_KEY_DOWN, '+');
    EXPECT_EQ(highlighted(), "");
    show(2023, 6);
    EXPECT_EQ(highlighted(), "") << "the same month of another year";
    show(2024, 6);
    EXPECT_EQ(highlighted(), "15");
}

class CalendarOnNewYearsEveTest : public CalendarTest {
protected:
    // The date must be handed down, not set in a body here, because the base constructor has
    // already opened the window by then.
    CalendarOnNewYearsEveTest() : CalendarTest(on(1999, 12, 31)) {}
};

TEST_F(CalendarOnNewYearsEveTest, TheLastDayOfTheYearIsMarked)
{
    EXPECT_EQ(row(0), "December  1999 ^  v ");
    // 1 December 1999 is a Wednesday, column 3, so the 31st is slot 3 + 30 = 33 of the grid: week
    // 33 / 7 = 4, on row 2 + 4 = 6, and weekday 5, a Friday.
    EXPECT_EQ(row(6), "26 27 28 29 30 31   ");
    EXPECT_EQ(highlighted(), "31");
}

// ---- the stored form -----------------------------------------------------------

constexpr size_t VIEW_BYTES = 22;

TEST_F(CalendarTest, TheStoredFormIsTheViewThenYearAndMonth)
{
    show(2100, 2);
    MemoryStream s;
    view->store(s);
    ASSERT_EQ(s.bytes.size(), VIEW_BYTES + 4);
    // Both are 16-bit words with the low byte first: 2100 is 0x0834 and is stored as 34 08.
    EXPECT_EQ(std::vector<uint8_t>(s.bytes.begin() + VIEW_BYTES, s.bytes.end()),
              (std::vector<uint8_t>{0x34, 0x08, 0x02, 0x00}));

    // Today's date comes from the clock, not from the stream.
    view->cur_day = 1;
    s.position = 0;
    auto* copy = new CalendarView(s);
    EXPECT_EQ(s.status, STREAM_OK);
    EXPECT_EQ(copy->year, 2100);
    EXPECT_EQ(copy->month, 2);
    EXPECT_EQ(copy->cur_year, 2024);
    EXPECT_EQ(copy->cur_month, 6);
    EXPECT_EQ(copy->cur_day, 15);
    EXPECT_EQ(copy->bounds(), view->bounds());
    copy->destroy();
}

TEST_F(CalendarTest, AStoredMonthOrYearOutOfRangeIsAReadError)
{
    struct Case {
        uint16_t year, month;
    };
    const Case cases[] = {{2024, 0}, {2024, 13}, {2024, 0xFFFF}, {0, 5}, {10000, 5}, {0xFFFF, 12}};
    for (const Case& c : cases) {
        MemoryStream s;
        view->store(s);
        // Only the year and month behind the view's 22 bytes are overwritten. The stream stays
        // whole, so the error can come only from the range check.
        s.bytes[VIEW_BYTES] = static_cast<uint8_t>(c.year);
        s.bytes[VIEW_BYTES + 1] = static_cast<uint8_t>(c.year >> 8);
        s.bytes[VIEW_BYTES + 2] = static_cast<uint8_t>(c.month);
        s.bytes[VIEW_BYTES + 3] = static_cast<uint8_t>(c.month >> 8);
        s.position = 0;
        auto* copy = new CalendarView(s);
        EXPECT_EQ(s.status, STREAM_READ_ERROR) << c.year << "-" << c.month;
        // Whoever keeps the view anyway sees today's month.
        EXPECT_EQ(copy->year, 2024);
        EXPECT_EQ(copy->month, 6);
        copy->destroy();
    }
    // Holds the view and a year but no month, so the read runs out of bytes. The outcome is the
    // same as for a bad month: an error on the stream and today's month in the view.
    MemoryStream cut(std::vector<uint8_t>(VIEW_BYTES + 2, 0));
    auto* copy = new CalendarView(cut);
    EXPECT_EQ(cut.status, STREAM_READ_ERROR);
    EXPECT_EQ(copy->month, 6);
    copy->destroy();
}

TEST_F(CalendarTest, TheWindowComesBackFromItsStoredFormWithTheCalendarInIt)
{
    show(1999, 12);
    MemoryStream s;
    window->store(s);
    ASSERT_EQ(s.status, STREAM_OK);
    s.position = 0;
    auto* copy = new CalendarWindow(s);
    ASSERT_EQ(s.status, STREAM_OK);
    // Loading must use up exactly what store wrote; a byte too many or too few would put whatever
    // follows in a stream out of step.
    EXPECT_EQ(s.position, s.bytes.size());
    EXPECT_EQ(copy->window_palette, WINDOW_CYAN);
    EXPECT_EQ(copy->title(80), "Calendar");
    auto* restored = dynamic_cast<CalendarView*>(copy->current);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->year, 1999);
    EXPECT_EQ(restored->month, 12);
    EXPECT_TRUE(restored->event_mask & EVT_MOUSE_AUTO);
    copy->destroy();
}

} // namespace
} // namespace codemo
