// "~M~ouse..." as a person uses it: the double-click speed moved by the
// keys and by dragging the bar's indicator, kept by OK and put back by
// Cancel; double clicks on the tester line and clicks too far apart for
// one; and the buttons exchanged, so that the right button opens a menu
// and the left one does nothing, until they are exchanged back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scenario/scenario_run.h"

namespace scenario {
namespace {

constexpr const char* TO_DESKTOP = "key Enter\nidle\n";
constexpr const char* OPEN_MOUSE = "key Alt+O\nkey m\nidle\n";

// The dialog is centred on the desktop, its corner at (23, 9): the
// tester line is row 12, the bar row 13 from its left arrow at column 26.
constexpr size_t TESTER_ROW = 12;
constexpr size_t BAR_ROW = 13;
constexpr size_t BAR_COLUMN = 26;
constexpr size_t BAR_LENGTH = 27;

// The bar as its cells show it, e.g. "◄▒▒■▒►": the indicator's place.
int indicator_column(const std::vector<std::string>& rows)
{
    if (rows.size() <= BAR_ROW)
        return -1;
    std::vector<std::string> cells = cells_of(rows[BAR_ROW]);
    for (size_t x = BAR_COLUMN; x < BAR_COLUMN + BAR_LENGTH && x < cells.size(); ++x)
        if (cells[x] == "\u25A0")
            return static_cast<int>(x);
    return -1;
}

// The attribute of the tester's first letter.
std::string tester_attr(const std::vector<std::string>& attrs)
{
    return attrs.size() > TESTER_ROW ? attrs[TESTER_ROW].substr(2 * 26, 2) : "";
}

TEST(MouseScenario, TheDelayMovesByKeysAndByADragAndCancelPutsItBack)
{
    CodemoRun run;
    int code = run.run(std::string(TO_DESKTOP) + OPEN_MOUSE + "dump opened.txt\nscreenshot mouse.png\n" +
                       "key Right Right Right\nidle\ndump keys.txt\n" +
                       // From the indicator to the last cell before the slow end's arrow.
                       "drag 40 13 51 13\nidle\ndump dragged.txt\n" +
                       "key Esc\nidle\n" + OPEN_MOUSE + "dump cancelled.txt\n" +
                       "key Home\nidle\ndump fast.txt\nkey Enter\nidle\n" + OPEN_MOUSE + "dump kept.txt\n" +
                       "key Esc\nkey Alt+X\n");
    ASSERT_EQ(code, 0) << run.errors();
    run.expect_dump("opened.txt", "mouse_dialog.txt");
    // The setting the demo starts with, 8 ticks, stands two fifths along.
    EXPECT_EQ(indicator_column(run.text_rows("opened.txt")), 36);
    EXPECT_EQ(indicator_column(run.text_rows("keys.txt")), 40) << "three ticks slower";
    EXPECT_EQ(indicator_column(run.text_rows("dragged.txt")), 51) << "the slowest";
    // Cancel puts back the delay, and the dialog opens on it again.
    run.expect_dump("cancelled.txt", "mouse_dialog.txt");
    EXPECT_EQ(indicator_column(run.text_rows("fast.txt")), 27);
    EXPECT_EQ(indicator_column(run.text_rows("kept.txt")), 27) << "OK keeps the fastest";
}

TEST(MouseScenario, ADoubleClickOnTheTesterSwitchesItAndSlowClicksDoNot)
{
    CodemoRun run;
    // The script keeps separate clicks on one cell 21 ticks apart, more
    // than even the slowest setting pairs.
    int code = run.run(std::string(TO_DESKTOP) + OPEN_MOUSE + "dump before.txt\n" +
                       "double-click 30 12\nidle\ndump double.txt\n" +
                       "click 30 12\nclick 30 12\nidle\ndump slow.txt\n" +
                       "key End\nidle\nclick 40 12\nclick 40 12\nidle\ndump slowest.txt\n" +
                       "double-click 40 12\nidle\ndump back.txt\nkey Esc\nkey Alt+X\n");
    ASSERT_EQ(code, 0) << run.errors();
    EXPECT_EQ(tester_attr(run.attr_rows("before.txt")), "70");
    EXPECT_EQ(tester_attr(run.attr_rows("double.txt")), "7F") << "switched to the selected label colour";
    EXPECT_EQ(run.text_rows("double.txt"), run.text_rows("before.txt"));
    EXPECT_EQ(tester_attr(run.attr_rows("slow.txt")), "7F") << "two clicks 21 ticks apart are no double click";
    EXPECT_EQ(tester_attr(run.attr_rows("slowest.txt")), "7F") << "nor at the slowest setting";
    EXPECT_EQ(tester_attr(run.attr_rows("back.txt")), "70");
}

TEST(MouseScenario, ReversedButtonsMakeTheRightButtonTheLeftOne)
{
    CodemoRun run;
    // "File" is at column 6 of the menu bar.
    int code = run.run(std::string(TO_DESKTOP) + "click 6 0 right\nidle\ndump right_before.txt\n" + OPEN_MOUSE +
                       "key Alt+R\nidle\ndump checked.txt\nscreenshot mouse_reversed.png\nkey Enter\nidle\n" +
                       "click 6 0 right\nidle\ndump right_after.txt\nkey Esc\nidle\n" +
                       "click 6 0\nidle\ndump left_after.txt\n" +
                       // Cancel keeps the exchange, whatever the box showed.
                       OPEN_MOUSE + "dump reopened.txt\nkey Alt+R\nkey Esc\nidle\n" +
                       "click 6 0 right\nidle\ndump right_cancelled.txt\nkey Esc\nidle\n" +
                       // Exchanged back with OK.
                       OPEN_MOUSE + "key Alt+R\nkey Enter\nidle\nclick 6 0\nidle\ndump left_again.txt\n" +
                       "key Esc\nkey Alt+X\n");
    ASSERT_EQ(code, 0) << run.errors();
    run.expect_dump("right_before.txt", "desktop.txt");
    EXPECT_EQ(cells_of(run.text_rows("checked.txt").at(15)).at(28), "X");
    run.expect_dump("right_after.txt", "file_menu.txt");
    run.expect_dump("left_after.txt", "desktop.txt");
    EXPECT_EQ(cells_of(run.text_rows("reopened.txt").at(15)).at(28), "X") << "the box shows the exchange";
    run.expect_dump("right_cancelled.txt", "file_menu.txt");
    run.expect_dump("left_again.txt", "file_menu.txt");
}

} // namespace
} // namespace scenario
