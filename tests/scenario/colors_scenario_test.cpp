// "~C~olors..." as a person uses it: the dialog over the desktop, a new
// background for the backdrop confirmed with OK (only the backdrop's cells
// change) or thrown away with Cancel (nothing changes), a new colour for
// selected menu entries seen in the open File menu, and an open window
// redrawn in its new colours.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/scenario/scenario_run.h"

namespace scenario {
namespace {

constexpr const char* TO_DESKTOP = "key Enter\nidle\n";
// Options › Colors... by the mouse.
constexpr const char* OPEN_COLORS = "click 21 0\nidle\nclick 23 3\nidle\n";
// "Desktop" in the group list, "Color" in the item list, and the red
// swatch of the background chooser.
constexpr const char* PICK_DESKTOP_RED = "click 13 9\nclick 31 9\nclick 55 16\nidle\n";
constexpr const char* CLICK_OK = "click 49 21\nidle\n";
constexpr const char* CLICK_CANCEL = "click 61 21\nidle\n";

// The attribute rows of `before` with every cell found in `changes`
// replaced, in rows `first` to `last`: what `after` must show when only
// those colours changed.
std::vector<std::string> recoloured(const std::vector<std::string>& before,
                                    const std::map<std::string, std::string>& changes, size_t first = 0,
                                    size_t last = SIZE_MAX)
{
    std::vector<std::string> rows = before;
    for (size_t y = first; y < rows.size() && y <= last; ++y) {
        std::string& row = rows[y];
        for (size_t at = 0; at + 2 <= row.size(); at += 2) {
            auto it = changes.find(row.substr(at, 2));
            if (it != changes.end())
                row.replace(at, 2, it->second);
        }
    }
    return rows;
}

TEST(ColorsScenario, NewBackdropBackgroundConfirmedChangesTheBackdropAlone)
{
    CodemoRun run;
    int code = run.run(std::string(TO_DESKTOP) + "dump before.txt\n" + OPEN_COLORS + "dump dialog.txt\n" +
                       "screenshot dialog.png\n" + PICK_DESKTOP_RED + "dump picked.txt\n" + CLICK_OK +
                       "dump after.txt\nscreenshot after.png\nkey Alt+X\n");
    ASSERT_EQ(code, 0) << run.errors();
    run.expect_dump("before.txt", "desktop.txt");
    run.expect_dump("dialog.txt", "colors_dialog.txt");

    // While the dialog runs, only its sample shows the new colour.
    std::vector<std::string> picked = run.attr_rows("picked.txt");
    ASSERT_GE(picked.size(), size_t{20});
    // "Text Text Text" in blue on red; blank cells read back in their
    // background alone.
    EXPECT_EQ(picked[18].substr(2 * 53, 2 * 14), "4141414144414141414441414141");
    EXPECT_EQ(picked[2], run.attr_rows("before.txt")[2]) << "the desktop keeps its colour meanwhile";

    // Confirmed: the same screen, every backdrop cell red instead of grey.
    EXPECT_EQ(run.text_rows("after.txt"), run.text_rows("before.txt"));
    EXPECT_EQ(run.attr_rows("after.txt"), recoloured(run.attr_rows("before.txt"), {{"71", "41"}}));
}

TEST(ColorsScenario, CancelledChangesNothing)
{
    for (const char* cancel : {CLICK_CANCEL, "key Esc\nidle\n"}) {
        CodemoRun run;
        int code = run.run(std::string(TO_DESKTOP) + OPEN_COLORS + PICK_DESKTOP_RED + cancel +
                           "dump after.txt\nclick 21 0\nidle\nclick 23 3\nidle\ndump again.txt\nkey Esc\nkey Alt+X\n");
        ASSERT_EQ(code, 0) << cancel << run.errors();
        run.expect_dump("after.txt", "desktop.txt");
        // Opened again, the dialog starts from the palette as it was.
        run.expect_dump("again.txt", "colors_dialog.txt");
    }
}

TEST(ColorsScenario, NewColourOfSelectedMenuEntriesShowsInTheFileMenu)
{
    CodemoRun run;
    // By the keyboard: "Menus", its item "Selected", and the background
    // chooser, where the red swatch is clicked.
    int code = run.run(std::string(TO_DESKTOP) + "key Alt+F\nidle\ndump menu_before.txt\nkey Esc\nidle\n" +
                       "key Alt+O\nkey c\nidle\nkey Down\nkey Alt+I\nkey Down Down Down\nkey Alt+B\n" +
                       "click 55 16\nkey Enter\nidle\ndump desktop_after.txt\n" +
                       "key Alt+F\nidle\ndump menu_after.txt\nscreenshot menu_after.png\nkey Esc\nkey Alt+X\n");
    ASSERT_EQ(code, 0) << run.errors();
    run.expect_dump("menu_before.txt", "file_menu.txt");
    run.expect_dump("desktop_after.txt", "desktop.txt");
    // Selected entries had a green background (blank cells read back as
    // 22); now red. Their hot letter has a colour of its own and keeps it.
    EXPECT_EQ(run.text_rows("menu_after.txt"), run.text_rows("menu_before.txt"));
    EXPECT_EQ(run.attr_rows("menu_after.txt"),
              recoloured(run.attr_rows("menu_before.txt"), {{"20", "40"}, {"22", "44"}}));
}

TEST(ColorsScenario, OpenWindowsTakeTheNewColoursToo)
{
    CodemoRun run;
    // A calendar open, then "Calendar" › "Normal text" on a red background.
    int code = run.run(std::string(TO_DESKTOP) + "key Alt+Space\nkey l\nidle\ndump before.txt\n" +
                           "key Alt+O\nkey c\nidle\nkey Down Down Down Down Down\nkey Alt+I\n" +
                           "key Down Down Down Down Down\nkey Alt+B\nclick 55 16\nkey Enter\nidle\n" +
                           "dump after.txt\nkey Alt+X\n",
                       "", "--date=2024-06-15");
    ASSERT_EQ(code, 0) << run.errors();
    // Inside the frame (rows 3 to 10) its text was yellow on cyan, blanks
    // read back as 33; the frame and the current day have entries of their
    // own.
    EXPECT_EQ(run.text_rows("after.txt"), run.text_rows("before.txt"));
    EXPECT_EQ(run.attr_rows("after.txt"),
              recoloured(run.attr_rows("before.txt"), {{"3E", "4E"}, {"33", "44"}}, 3, 10));
}

} // namespace
} // namespace scenario
