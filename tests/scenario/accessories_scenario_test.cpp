// The character chart and the calculator as a person meets them on the
// headless host: opened from the system menu, driven by keys and by clicks,
// and read back from the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scenario/scenario_run.h"

namespace scenario {
namespace {

// Past the banner, to the desktop waiting for input.
constexpr const char* TO_DESKTOP = "key Enter\nidle\n";
constexpr const char* OPEN_ASCII_TABLE = "key Alt+Space\nidle\nkey t\nidle\n";
constexpr const char* OPEN_CALCULATOR = "key Alt+Space\nidle\nkey c\nidle\n";

// The chart's report line and the calculator's display on the screen.
constexpr size_t REPORT_ROW = 11;
constexpr size_t DISPLAY_ROW = 6;

// A calculator button's face on the screen, from its place in the grid of
// four columns (the dialog's top left is at column 5, row 4).
std::string click_button(int index)
{
    return "click " + std::to_string(9 + 5 * (index % 4)) + " " + std::to_string(8 + 2 * (index / 4)) + "\nidle\n";
}

enum CalculatorButton { CLEAR = 0, SIGN = 3, SEVEN = 4, EIGHT = 5, NINE = 6, DIVIDE = 7, TIMES = 11, THREE = 14,
                        ZERO = 16, EQUALS = 18, PLUS = 19 };

TEST(AccessoryScenario, TheAsciiChartFollowsKeysAndClicks)
{
    CodemoRun run;
    int code = run.run(std::string(TO_DESKTOP) + OPEN_ASCII_TABLE + "dump opened.txt\n"
                       "type \"A\"\nidle\ndump letter.txt\nscreenshot ascii.png\n"
                       // "z", in column 26 of row 3 of the grid.
                       "click 27 5\nidle\ndump clicked.txt\n"
                       "key Up\nkey Up\nkey Up\nkey Up\nkey Left\nidle\ndump edge.txt\nkey Alt+X\n");
    ASSERT_EQ(code, 0) << run.errors();
    run.expect_dump("opened.txt", "ascii_opened.txt");
    run.expect_dump("letter.txt", "ascii_letter.txt");
    run.expect_dump("clicked.txt", "ascii_clicked.txt");

    EXPECT_NE(run.text_rows("opened.txt").at(REPORT_ROW).find("  Char:   Decimal:   0 Hex: 00  "), std::string::npos);
    EXPECT_NE(run.text_rows("letter.txt").at(REPORT_ROW).find("  Char: A Decimal:  65 Hex: 41  "), std::string::npos);
    EXPECT_NE(run.text_rows("clicked.txt").at(REPORT_ROW).find("  Char: z Decimal: 122 Hex: 7A  "), std::string::npos);
    // Up stops at the top row, so the Left after it lands on code 25.
    EXPECT_NE(run.text_rows("edge.txt").at(REPORT_ROW).find("  Char: \u2193 Decimal:  25 Hex: 19  "),
              std::string::npos)
        << run.text_rows("edge.txt").at(REPORT_ROW);
}

TEST(AccessoryScenario, F1OverTheChartAsksForHelpAndLeavesTheCursor)
{
    // The status line takes F1 before the chart sees it: help comes up (or,
    // without a help file, the box that says so), and once it is closed
    // the cursor is still where it was.
    CodemoRun run;
    int code = run.run(std::string(TO_DESKTOP) + OPEN_ASCII_TABLE +
                       "type \"A\"\nidle\ndump before.txt\nkey F1\nidle\ndump help.txt\n"
                       "key Esc\nidle\ndump after.txt\nkey Alt+X\n");
    ASSERT_EQ(code, 0) << run.errors();
    EXPECT_NE(run.read("help.txt"), run.read("before.txt"));
    run.expect_dump("after.txt", "ascii_letter.txt");
}

TEST(AccessoryScenario, TheCalculatorAnswersTypedKeysAndClickedButtons)
{
    CodemoRun run;
    std::string script = std::string(TO_DESKTOP) + OPEN_CALCULATOR + "dump opened.txt\n" +
                         "type \"12+30=\"\nidle\ndump typed.txt\n" +
                         // 7 / 0 = by the mouse, then clear and 9 * 8 =, and the sign.
                         click_button(SEVEN) + click_button(DIVIDE) + click_button(ZERO) + click_button(EQUALS) +
                         "dump error.txt\n" + click_button(CLEAR) + click_button(NINE) + click_button(TIMES) +
                         click_button(EIGHT) + click_button(EQUALS) + click_button(SIGN) +
                         "dump clicked.txt\nscreenshot calculator.png\n"
                         // Esc takes the last digit away and leaves the calculator open.
                         "type \"1/3=\"\nidle\ndump third.txt\ntype \"3.25\"\nkey Esc\nidle\ndump escaped.txt\n"
                         "key Alt+X\n";
    int code = run.run(script);
    ASSERT_EQ(code, 0) << run.errors();
    run.expect_dump("opened.txt", "calculator_opened.txt");
    run.expect_dump("clicked.txt", "calculator_clicked.txt");

    auto display = [&](const std::string& dump) { return run.text_rows(dump).at(DISPLAY_ROW); };
    EXPECT_NE(display("opened.txt").find("               0 "), std::string::npos) << display("opened.txt");
    EXPECT_NE(display("typed.txt").find("              42 "), std::string::npos) << display("typed.txt");
    EXPECT_NE(display("error.txt").find("           Error "), std::string::npos) << display("error.txt");
    EXPECT_NE(display("clicked.txt").find("             -72 "), std::string::npos) << display("clicked.txt");
    EXPECT_NE(display("third.txt").find("    0.3333333333 "), std::string::npos) << display("third.txt");
    EXPECT_NE(display("escaped.txt").find("             3.2 "), std::string::npos) << display("escaped.txt");
}

TEST(AccessoryScenario, AClickOnACalculatorBehindTheChartPressesItsButtonToo)
{
    CodemoRun run;
    std::string script = std::string(TO_DESKTOP) + OPEN_CALCULATOR + "type \"4+\"\nidle\n" + OPEN_ASCII_TABLE +
                         // The chart covers the calculator down to row 12; its "3" shows below.
                         click_button(THREE) + "dump front.txt\n" + click_button(EQUALS) + "dump sum.txt\nkey Alt+X\n";
    int code = run.run(script);
    ASSERT_EQ(code, 0) << run.errors();
    std::vector<std::string> front = run.text_rows("front.txt");
    ASSERT_GT(front.size(), DISPLAY_ROW);
    // In front now, with the 3 entered.
    EXPECT_NE(front[DISPLAY_ROW].find("               3 "), std::string::npos) << front[DISPLAY_ROW];
    EXPECT_NE(front[4].find("Calculator"), std::string::npos) << front[4];
    EXPECT_NE(run.text_rows("sum.txt").at(DISPLAY_ROW).find("               7 "), std::string::npos);
}

} // namespace
} // namespace scenario
