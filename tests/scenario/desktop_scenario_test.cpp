// The demo as a person meets it, on the headless host: the banner, the
// desktop with its menu bar and status line in the demo's colours, the
// About box by mouse and keyboard, the command shell, ignored right-button
// presses, and the ways out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scenario/scenario_run.h"

namespace scenario {
namespace {

constexpr int SCREEN_ROWS = 30;
constexpr int SCREEN_COLUMNS = 80;

// Past the banner, to the desktop waiting for input.
constexpr const char* TO_DESKTOP = "key Enter\nidle\n";

std::string repeated(const std::string& cell, int count)
{
    std::string s;
    for (int i = 0; i < count; ++i)
        s += cell;
    return s;
}

// `parts` appear in `row` in this order.
void expect_in_order(const std::string& row, const std::vector<std::string>& parts)
{
    size_t at = 0;
    for (const std::string& part : parts) {
        size_t found = row.find(part, at);
        ASSERT_NE(found, std::string::npos) << "\"" << part << "\" not in order in \"" << row << "\"";
        at = found + part.size();
    }
}

TEST(DemoScenario, StartUpShowsTheBannerThenTheDesktop)
{
    CodemoRun run;
    int code = run.run(std::string("dump banner.txt\n") + TO_DESKTOP + "dump desktop.txt\nkey Alt+X\n");
    ASSERT_EQ(code, 0) << run.errors();
    run.expect_dump("banner.txt", "banner.txt");
    run.expect_dump("desktop.txt", "desktop.txt");

    std::vector<std::string> rows = run.text_rows("desktop.txt");
    std::vector<std::string> attrs = run.attr_rows("desktop.txt");
    ASSERT_EQ(rows.size(), size_t{SCREEN_ROWS});
    ASSERT_EQ(attrs.size(), size_t{SCREEN_ROWS});
    expect_in_order(rows[0], {std::string(" ") + GLYPH_SYSTEM_MENU + " ", " File ", " Windows ", " Options "});
    expect_in_order(rows[SCREEN_ROWS - 1], {"F1 Help", "F3 Open", "Alt-F3 Close", "F5 Zoom"});
    // The backdrop in palette entry 1, the bar's and the line's text in entry 2.
    for (int row = 1; row < SCREEN_ROWS - 1; ++row) {
        EXPECT_EQ(rows[size_t(row)], repeated(GLYPH_LIGHT_SHADE, SCREEN_COLUMNS)) << "row " << row;
        EXPECT_EQ(attrs[size_t(row)], repeated("71", SCREEN_COLUMNS)) << "attributes of row " << row;
    }
    // Blank cells read back in their background alone, so the letters tell:
    // the hot keys in entry 4, the rest of a title in entry 2.
    auto attr = [&](int row, int col) { return attrs[size_t(row)].substr(size_t(2 * col), 2); };
    EXPECT_EQ(attr(0, 2), "74");                        // the three bars
    EXPECT_EQ(attr(0, 5), "74");                        // "F" of File
    EXPECT_EQ(attr(0, 6), "70");                        // "i"
    EXPECT_EQ(attr(SCREEN_ROWS - 1, 1), "74");          // "F1"
    EXPECT_EQ(attr(SCREEN_ROWS - 1, 4), "70");          // "Help"
}

TEST(DemoScenario, AboutBoxThroughTheSystemMenu)
{
    CodemoRun run;
    int code = run.run(std::string(TO_DESKTOP) +
                       "click 2 0\nidle\ndump system_menu.txt\n"
                       "key Enter\nidle\ndump about.txt\nexpect 11 \"Corvane Demo\"\n"
                       "click 40 17\nidle\ndump closed.txt\nkey Alt+X\n");
    ASSERT_EQ(code, 0) << run.errors();
    run.expect_dump("system_menu.txt", "system_menu.txt");
    run.expect_dump("about.txt", "about.txt");
    run.expect_dump("closed.txt", "desktop.txt");
}

TEST(DemoScenario, AboutBoxThroughAltSpace)
{
    CodemoRun run;
    int code = run.run(std::string(TO_DESKTOP) + "key Alt+Space\nidle\ndump system_menu.txt\n"
                                                 "key Enter\nidle\ndump about.txt\n"
                                                 "key Enter\nidle\ndump closed.txt\nkey Alt+X\n");
    ASSERT_EQ(code, 0) << run.errors();
    run.expect_dump("system_menu.txt", "system_menu.txt");
    run.expect_dump("about.txt", "about.txt");
    run.expect_dump("closed.txt", "desktop.txt");
}

TEST(DemoScenario, TheWaysOutEndWithExitCodeZero)
{
    // Alt+X anywhere, and Exit from the File menu by its letters.
    const char* scripts[] = {
        "key Enter\nkey Alt+X\n",
        "key Enter\nidle\nkey Alt+F\nidle\ndump file_menu.txt\nkey x\n",
    };
    for (const char* script : scripts) {
        CodemoRun run;
        // The script ends in the same step that ends the program, so the
        // code is the program's own.
        EXPECT_EQ(run.run(script), 0) << script << run.errors();
        if (std::string(script).find("file_menu") != std::string::npos)
            run.expect_dump("file_menu.txt", "file_menu.txt");
    }
}

TEST(DemoScenario, TheCommandShellReturnsToTheBannerAndTheRedrawnDesktop)
{
    CodemoRun run;
    // With --shell=host the host's shell is the command interpreter; this
    // one notes how many arguments it got and that it ran.
    run.write("shell.sh", "#!/bin/sh\necho \"ran with $# arguments\" > \"$SHELL_MARKER\"\n", true);
    std::string environment = "SHELL=" + run.path("shell.sh") + " SHELL_MARKER=" + run.path("marker.txt");
    int code = run.run(std::string(TO_DESKTOP) +
                           "key Alt+F\nidle\nkey d\nidle\ndump shell_banner.txt\n" + TO_DESKTOP +
                           "dump shell_desktop.txt\nkey Alt+X\n",
                       environment, "--shell=host");
    ASSERT_EQ(code, 0) << run.errors();
    EXPECT_EQ(run.read("marker.txt"), "ran with 0 arguments\n");
    run.expect_dump("shell_banner.txt", "banner.txt");
    run.expect_dump("shell_desktop.txt", "desktop.txt");
}

TEST(DemoScenario, RightButtonPressesAreIgnored)
{
    CodemoRun run;
    // On the system menu's entry and on the status line's "F5 Zoom".
    int code = run.run(std::string(TO_DESKTOP) + "click 2 0 right\nidle\nclick 33 29 right\nidle\n"
                                                 "dump right.txt\nclick 2 0\nidle\ndump left.txt\nkey Esc\nkey Alt+X\n");
    ASSERT_EQ(code, 0) << run.errors();
    run.expect_dump("right.txt", "desktop.txt");
    // The same press with the left button does open the menu.
    run.expect_dump("left.txt", "system_menu.txt");
}

TEST(DemoScenario, RightButtonPressesOnEnabledStatusEntriesAreIgnored)
{
    // The status line gets its clicks before the routing, so the demo must
    // drop a right press before the line sees it: "F1 Help" would open help
    // (here: the box saying there is no help file), "Alt-F3 Close" would
    // close the About box.
    struct Case {
        const char* before;     // what the screen shows before the click
        const char* click;
        const char* expected;
    };
    const Case cases[] = {
        {"", "click 3 29 right\n", "desktop.txt"},
        {"key Alt+Space Enter\nidle\n", "click 22 29 right\n", "about.txt"},
    };
    for (const Case& c : cases) {
        CodemoRun run;
        int code = run.run(std::string(TO_DESKTOP) + c.before + c.click + "idle\ndump after.txt\nkey Esc\nkey Alt+X\n");
        ASSERT_EQ(code, 0) << c.click << run.errors();
        run.expect_dump("after.txt", c.expected);
    }
}

TEST(DemoScenario, EgaAndVgaBothShowTheDesktopAndOtherAdaptersStop)
{
    struct Case {
        const char* adapter;
        int exit_code;
        size_t rows;   // 0: the program stops before the desktop
    };
    const Case cases[] = {
        {"vga", 0, 30},
        {"ega", 0, 25},
        {"cga", 255, 0},
        {"mda", 255, 0},
    };
    for (const Case& c : cases) {
        CodemoRun run;
        int code = run.run(std::string(TO_DESKTOP) + "dump desktop.txt\nkey Alt+X\n", "",
                           std::string("--adapter=") + c.adapter);
        EXPECT_EQ(code, c.exit_code) << c.adapter << run.errors();
        std::vector<std::string> rows = run.text_rows("desktop.txt");
        EXPECT_EQ(rows.size(), c.rows) << c.adapter;
        if (c.rows > 0 && rows.size() == c.rows) {
            expect_in_order(rows[0], {GLYPH_SYSTEM_MENU, "File", "Windows", "Options"});
            expect_in_order(rows[c.rows - 1], {"F1 Help", "F3 Open", "Alt-F3 Close", "F5 Zoom"});
        }
    }
}

TEST(DemoScenario, HelpOptionExplainsTheOptions)
{
    CodemoRun run;
    EXPECT_EQ(run.run("", "", "--help"), 0);
    std::string text = run.read("stdout.txt");
    EXPECT_NE(text.find("--host=sdl|terminal|headless"), std::string::npos) << text;
    EXPECT_NE(text.find("--script=FILE"), std::string::npos) << text;
}

} // namespace
} // namespace scenario
