// The line under the open-file dialog's list names what is listed, also
// when the listing is empty: then no entry is described either.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scenario/scenario_run.h"

namespace scenario {
namespace {

// In the 80 x 30 screen the dialog's pane has rows 21 and 22.
constexpr int PANE_ROW = 21;

TEST(FilePaneScenario, AFilterThatMatchesNothingLeavesNoEntryDescribedUnderTheOldPath)
{
    CodemoRun run;
    run.write("A.TXT", "seventeen bytes!\n");
    run.write("B.TXT", "another\n");
    ASSERT_EQ(run.run("key Enter\nidle\nkey F3\nidle\ndump before.txt\n"
                      "type \"*.XYZ\"\nkey Enter\nidle\ndump empty.txt\n"
                      "key Alt+N\ntype \"*.TXT\"\nkey Enter\nidle\ndump again.txt\n"),
              0)
        << run.errors();
    std::vector<std::string> before = run.text_rows("before.txt");
    std::vector<std::string> empty = run.text_rows("empty.txt");
    std::vector<std::string> again = run.text_rows("again.txt");
    ASSERT_GT(empty.size(), size_t(PANE_ROW + 1));
    EXPECT_NE(before[PANE_ROW].find("C:\\*.*"), std::string::npos) << before[PANE_ROW];
    EXPECT_NE(before[PANE_ROW + 1].find("A.TXT"), std::string::npos) << before[PANE_ROW + 1];

    EXPECT_NE(empty[PANE_ROW].find("C:\\*.XYZ"), std::string::npos) << empty[PANE_ROW];
    EXPECT_EQ(empty[PANE_ROW + 1].find("A.TXT"), std::string::npos) << empty[PANE_ROW + 1];
    EXPECT_EQ(empty[PANE_ROW + 1].find("Jan"), std::string::npos) << empty[PANE_ROW + 1];

    // A listing with entries describes its first one again.
    EXPECT_NE(again[PANE_ROW].find("C:\\*.TXT"), std::string::npos) << again[PANE_ROW];
    EXPECT_NE(again[PANE_ROW + 1].find("A.TXT"), std::string::npos) << again[PANE_ROW + 1];
}

} // namespace
} // namespace scenario
