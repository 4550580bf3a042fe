// The calendar as a person uses it, on the headless host with the PC's date
// set by --date: opened from the system menu by mouse and by key, today in
// its own colour, months stepped by the arrow marks, a held button and the
// keys, and the years turning at both ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scenario/scenario_run.h"

namespace scenario {
namespace {

constexpr const char* TO_DESKTOP = "key Enter\nidle\n";
constexpr const char* OPEN_BY_MOUSE = "click 2 0\nidle\nkey l\nidle\n";
constexpr const char* OPEN_BY_KEY = "key Alt+Space\nkey l\nidle\n";

// The window opens at the desktop's (1, 1): the calendar's title line is
// screen row 3 from column 2, its arrow marks in columns 17 and 20, the
// weeks in rows 5 to 10.
constexpr int TITLE_ROW = 3;
constexpr int FIRST_WEEK_ROW = 5;
constexpr const char* NEXT_MARK = "17 3";
constexpr const char* PREVIOUS_MARK = "20 3";
constexpr const char* NORMAL = "3E";
constexpr const char* TODAY = "21";

// The calendar's 20 cells of screen row `row`.
std::string calendar_row(const CodemoRun& run, const std::string& dump, int row)
{
    std::vector<std::string> cells = cells_of(run.text_rows(dump).at(size_t(row)));
    std::string text;
    for (int x = 2; x < 22; ++x)
        text += cells.at(size_t(x));
    return text;
}

std::vector<std::string> weeks(const CodemoRun& run, const std::string& dump)
{
    std::vector<std::string> rows;
    for (int row = FIRST_WEEK_ROW; row < FIRST_WEEK_ROW + 6; ++row)
        rows.push_back(calendar_row(run, dump, row));
    return rows;
}

// Every day shown in today's colour.
std::string marked_days(const CodemoRun& run, const std::string& dump)
{
    std::string days;
    for (int row = FIRST_WEEK_ROW; row < FIRST_WEEK_ROW + 6; ++row) {
        std::string attrs = run.attr_rows(dump).at(size_t(row));
        std::vector<std::string> cells = cells_of(run.text_rows(dump).at(size_t(row)));
        for (int x = 2; x < 22; ++x) {
            if (attrs.substr(size_t(2 * x), 2) == TODAY)
                days += cells.at(size_t(x));
        }
    }
    return days;
}

std::string title(const std::string& month_and_year) { return month_and_year + " \u25B2  \u25BC "; }

TEST(CalendarScenario, OpensOnTheMonthOfTheDateWithTodayMarked)
{
    CodemoRun run;
    int code = run.run(std::string(TO_DESKTOP) + OPEN_BY_MOUSE + "dump by_mouse.txt\nkey Alt+F3\nidle\n" + OPEN_BY_KEY +
                           "dump by_key.txt\nkey Alt+X\n",
                       "", "--date=2024-06-15T10:30");
    ASSERT_EQ(code, 0) << run.errors();
    run.expect_dump("by_mouse.txt", "calendar_june_2024.txt");
    run.expect_dump("by_key.txt", "calendar_june_2024.txt");
    EXPECT_NE(run.text_rows("by_key.txt").at(2).find(" Calendar "), std::string::npos);
    EXPECT_EQ(calendar_row(run, "by_key.txt", TITLE_ROW), title("June      2024"));
    EXPECT_EQ(calendar_row(run, "by_key.txt", TITLE_ROW + 1), "Su Mo Tu We Th Fr Sa");
    const std::vector<std::string> june = {
        "                   1", " 2  3  4  5  6  7  8", " 9 10 11 12 13 14 15",
        "16 17 18 19 20 21 22", "23 24 25 26 27 28 29", "30                  ",
    };
    EXPECT_EQ(weeks(run, "by_key.txt"), june);
    EXPECT_EQ(marked_days(run, "by_key.txt"), "15");
    std::string attrs = run.attr_rows("by_key.txt").at(FIRST_WEEK_ROW + 2);
    EXPECT_EQ(attrs.substr(2 * 20, 4), "2121") << "15 on Saturday, the last column";
    EXPECT_EQ(attrs.substr(2 * 17, 4), std::string(NORMAL) + NORMAL) << "14 beside it";
}

TEST(CalendarScenario, FromDecember2099ToFebruary2100)
{
    CodemoRun run;
    int code = run.run(std::string(TO_DESKTOP) + OPEN_BY_KEY + "dump december.txt\nclick " + NEXT_MARK +
                           "\nidle\ndump january.txt\nkey +\nidle\ndump february.txt\nscreenshot february.png\n"
                           "key Alt+X\n",
                       "", "--date=2099-12-31");
    ASSERT_EQ(code, 0) << run.errors();
    EXPECT_EQ(calendar_row(run, "december.txt", TITLE_ROW), title("December  2099"));
    EXPECT_EQ(marked_days(run, "december.txt"), "31");
    EXPECT_EQ(calendar_row(run, "january.txt", TITLE_ROW), title("January   2100"));
    EXPECT_EQ(marked_days(run, "january.txt"), "");
    run.expect_dump("february.txt", "calendar_february_2100.txt");
    const std::vector<std::string> february = {
        "    1  2  3  4  5  6", " 7  8  9 10 11 12 13", "14 15 16 17 18 19 20",
        "21 22 23 24 25 26 27", "28                  ", "                    ",
    };
    EXPECT_EQ(weeks(run, "february.txt"), february) << "no 29th in a century year that 400 does not divide";
}

TEST(CalendarScenario, FromJanuary2000BackToDecember1999AndForwardAgain)
{
    CodemoRun run;
    int code = run.run(std::string(TO_DESKTOP) + OPEN_BY_KEY + "key -\nidle\ndump back.txt\nclick " + NEXT_MARK +
                           "\nidle\nclick " + PREVIOUS_MARK + "\nidle\nkey Up\nidle\ndump up.txt\nkey Down\nkey Down\n"
                           "idle\ndump forward.txt\nkey Alt+X\n",
                       "", "--date=2000-01-01T00:00:00");
    ASSERT_EQ(code, 0) << run.errors();
    EXPECT_EQ(calendar_row(run, "back.txt", TITLE_ROW), title("December  1999"));
    EXPECT_EQ(weeks(run, "back.txt").at(4), "26 27 28 29 30 31   ");
    EXPECT_EQ(marked_days(run, "back.txt"), "");
    EXPECT_EQ(calendar_row(run, "up.txt", TITLE_ROW), title("November  1999"));
    EXPECT_EQ(calendar_row(run, "forward.txt", TITLE_ROW), title("January   2000"));
    EXPECT_EQ(weeks(run, "forward.txt").at(0), "                   1");
    EXPECT_EQ(marked_days(run, "forward.txt"), "1") << "its blank reads back in the background alone";
}

TEST(CalendarScenario, AHeldButtonOnAnArrowKeepsSteppingAndOtherCellsDoNothing)
{
    CodemoRun run;
    std::string script = std::string(TO_DESKTOP) + OPEN_BY_KEY;
    // The cells beside and between the marks, the day header, a day.
    for (const char* cell : {"16 3", "18 3", "19 3", "21 3", "17 4", "10 7"})
        script += std::string("click ") + cell + "\nidle\n";
    script += "dump clicked.txt\n";
    script += std::string("move ") + NEXT_MARK + "\npress\nwait 36\nrelease\nidle\ndump held.txt\nkey Alt+X\n";
    ASSERT_EQ(run.run(script, "", "--date=2024-06-15"), 0) << run.errors();
    EXPECT_EQ(calendar_row(run, "clicked.txt", TITLE_ROW), title("June      2024"));
    // Held for 36 ticks: one month for the press, then, from the eighth
    // tick on, one a tick: 30 months on from June 2024.
    EXPECT_EQ(calendar_row(run, "held.txt", TITLE_ROW), title("December  2026"));
}

} // namespace
} // namespace scenario
