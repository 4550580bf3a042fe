// Options › Save desktop and Retrieve desktop as a person uses them on the
// headless host: the desktop saved in one run comes back whole in the
// next, the file saved carries the PC's date and time, and a missing file
// is reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/scenario/scenario_run.h"

namespace scenario {
namespace {

constexpr const char* TO_DESKTOP = "key Enter\nidle\n";
constexpr const char* SAVE_DESKTOP = "key Alt+O\nidle\nkey s\nidle\n";
constexpr const char* RETRIEVE_DESKTOP = "key Alt+O\nidle\nkey r\nidle\n";

bool shows(const std::vector<std::string>& rows, const std::string& text)
{
    for (const std::string& row : rows) {
        if (row.find(text) != std::string::npos)
            return true;
    }
    return false;
}

TEST(DesktopFileScenario, TheDesktopSavedInOneRunComesBackInTheNext)
{
    CodemoRun run;
    int code = run.run(std::string(TO_DESKTOP) +
                       // A puzzle under way, the calendar a month on, the
                       // chart's cursor moved, a number in the calculator.
                       "key Alt+Space\nidle\nkey p\nidle\nkey Up\nkey Left\nidle\n"
                       "key Alt+Space\nidle\nkey l\nidle\nkey Down\nidle\n"
                       "key Alt+Space\nidle\nkey t\nidle\ntype \"A\"\nidle\n"
                       "key Alt+Space\nidle\nkey c\nidle\ntype \"42*\"\nidle\n" +
                       SAVE_DESKTOP + "dump saved.txt\nkey Alt+X\n");
    ASSERT_EQ(code, 0) << run.errors();
    EXPECT_TRUE(std::filesystem::exists(run.path("CODEMO.DSK")));
    EXPECT_FALSE(std::filesystem::exists(run.path("CODEMO.$$$")));

    code = run.run(std::string(TO_DESKTOP) + "dump empty.txt\n" + RETRIEVE_DESKTOP + "dump restored.txt\nkey Alt+X\n");
    ASSERT_EQ(code, 0) << run.errors();
    EXPECT_NE(run.read("empty.txt"), run.read("saved.txt"));
    EXPECT_EQ(run.read("restored.txt"), run.read("saved.txt"));
}

TEST(DesktopFileScenario, TheSavedFileIsListedWithThePcsDateAndTime)
{
    CodemoRun run;
    int code = run.run(std::string(TO_DESKTOP) + "key Alt+Space\nidle\nkey l\nidle\n" + SAVE_DESKTOP +
                           "key F3\nidle\ntype \"*.DSK\"\nkey Enter\nidle\ndump open.txt\n"
                           "key Escape\nidle\nkey Alt+X\n",
                       "", "--date=2001-02-03T10:00");
    ASSERT_EQ(code, 0) << run.errors();
    // In the 80 x 30 screen the open-file dialog's pane has rows 21 and 22.
    std::string pane = run.text_rows("open.txt").at(22);
    EXPECT_NE(pane.find("CODEMO.DSK"), std::string::npos) << pane;
    EXPECT_NE(pane.find("Feb  3, 2001  10:00am"), std::string::npos) << pane;
}

TEST(DesktopFileScenario, RetrieveWithoutAFileSaysSoAndClosesNothing)
{
    CodemoRun run;
    int code = run.run(std::string(TO_DESKTOP) + "key Alt+Space\nidle\nkey p\nidle\ndump before.txt\n" +
                       RETRIEVE_DESKTOP + "dump box.txt\nkey Enter\nidle\ndump after.txt\nkey Alt+X\n");
    ASSERT_EQ(code, 0) << run.errors();
    EXPECT_TRUE(shows(run.text_rows("box.txt"), "Could not open desktop file"));
    EXPECT_EQ(run.read("after.txt"), run.read("before.txt"));
}

} // namespace
} // namespace scenario
