// Two Styx windows in the real program, in both graphics modes: opened from
// the system menu, one dragged over the other, left to animate, with the
// File menu opened over both. The dumps show the menu exactly as it is over
// an empty desktop, the pictures only inside the windows, and everything
// else as the desktop was.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/scenario/scenario_run.h"

namespace scenario {
namespace {

// A screen dump as cells: character and attribute of each.
struct Screen {
    std::vector<std::vector<std::string>> text;
    std::vector<std::string> attrs;

    Screen(const CodemoRun& run, const std::string& dump)
    {
        for (const std::string& row : run.text_rows(dump))
            text.push_back(cells_of(row));
        attrs = run.attr_rows(dump);
    }

    int rows() const { return static_cast<int>(text.size()); }
    std::string cell(int column, int row) const
    {
        return text[size_t(row)][size_t(column)] + "/" + attrs[size_t(row)].substr(size_t(2 * column), 2);
    }
    // A cell of a Styx picture: a block read back from pixels, in some
    // colour on black.
    bool is_picture(int column, int row) const
    {
        std::string attr = attrs[size_t(row)].substr(size_t(2 * column), 2);
        return attr[0] == '0' && attr != "00";
    }
};

struct Box {
    int left, top, right, bottom;  // inclusive of the first, exclusive of the second
    bool contains(int column, int row) const { return column >= left && column < right && row >= top && row < bottom; }
};

// Past the banner; the desktop, the File menu over it alone; two Styx
// windows, the front one dragged by its title 18 columns right and 3 rows
// down; time for both to move; the File menu again, open while the
// windows step; then closed.
const std::string SCRIPT =
    "key Enter\nidle\ndump desktop.txt\n"
    "key Alt+F\nidle\ndump menu_alone.txt\nkey Esc\nidle\n"
    "key Alt+Space\nidle\nkey s\nidle\nwait 60\n"
    "key Alt+Space\nidle\nkey s\nidle\n"
    "drag 10 1 28 4\nidle\nwait 200\n"
    "key Alt+F\nidle\nwait 30\ndump menu_over.txt\n"
    "key Esc\nidle\ndump closed.txt\nkey Alt+X\n";

// The windows on the screen: the first at the desktop's corner, the
// second where the drag left it.
const Box BACK{0, 1, 34, 13};
const Box FRONT{18, 4, 52, 16};

class StyxScenario : public ::testing::TestWithParam<const char*> {};

TEST_P(StyxScenario, TwoWindowsUnderTheFileMenu)
{
    CodemoRun run;
    int code = run.run(SCRIPT, "", std::string("--adapter=") + GetParam());
    ASSERT_EQ(code, 0) << run.errors();
    Screen desktop(run, "desktop.txt");
    Screen alone(run, "menu_alone.txt");
    Screen over(run, "menu_over.txt");
    Screen closed(run, "closed.txt");
    const int rows = std::string(GetParam()) == "ega" ? 25 : 30;
    ASSERT_EQ(desktop.rows(), rows);
    ASSERT_EQ(over.rows(), rows);
    ASSERT_EQ(closed.rows(), rows);

    // The box is where the menu alone differs from the desktop below the bar.
    Box box{80, rows, 0, 0};
    for (int row = 1; row < rows; ++row)
        for (int column = 0; column < 80; ++column)
            if (alone.cell(column, row) != desktop.cell(column, row)) {
                box = {std::min(box.left, column), std::min(box.top, row), std::max(box.right, column + 1),
                       std::max(box.bottom, row + 1)};
            }
    ASSERT_LT(box.left, box.right) << "the File menu opened";

    const std::string title = "S T Y X";
    EXPECT_NE(run.text_rows("closed.txt")[1].find(title), std::string::npos);
    EXPECT_NE(run.text_rows("closed.txt")[4].find(title), std::string::npos) << "the front window was dragged";

    // The bar and the status line follow the commands the windows enable;
    // the rows between them are the desktop's.
    auto on_desktop = [&](int row) { return row > 0 && row < rows - 1; };
    bool box_over_back = false;
    bool box_over_front = false;
    int pictures = 0;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < 80; ++column) {
            bool in_window = BACK.contains(column, row) || FRONT.contains(column, row);
            if (box.contains(column, row)) {
                // The menu's cells stay as the menu drew them.
                EXPECT_EQ(over.cell(column, row), alone.cell(column, row)) << "menu cell " << column << ", " << row;
                box_over_back = box_over_back || BACK.contains(column, row);
                box_over_front = box_over_front || FRONT.contains(column, row);
            } else if (!in_window && on_desktop(row)) {
                EXPECT_EQ(over.cell(column, row), desktop.cell(column, row)) << "cell " << column << ", " << row;
            }
            if (!in_window && on_desktop(row)) {
                EXPECT_EQ(closed.cell(column, row), desktop.cell(column, row)) << "cell " << column << ", " << row;
            }
            pictures += closed.is_picture(column, row);
        }
    EXPECT_TRUE(box_over_back && box_over_front) << "the menu lies over both windows";
    EXPECT_GT(pictures, 0) << "the windows show their lines";
}

INSTANTIATE_TEST_SUITE_P(Modes, StyxScenario, ::testing::Values("vga", "ega"));

} // namespace
} // namespace scenario
