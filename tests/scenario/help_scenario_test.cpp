// Context help as a person meets it in codemo: F1 on the desktop, in every
// menu on every item, in the accessories and in dialogs; keywords followed
// by Tab and Enter and by a double click; the help window resized; F1
// inside help; and help files that are missing, foreign or damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/scenario/scenario_run.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

constexpr const char* TO_DESKTOP = "key Enter\nidle\n";
constexpr const char* NO_HELP = " No help available in this context.";

// The help colours of the demo's colour palette.
constexpr const char* ATTR_KEYWORD = "3E";
constexpr const char* ATTR_SELECTED = "1E";

// The help window as a dump shows it: where its viewer is, and its lines.
struct HelpShown {
    bool found = false;
    size_t row = 0;      // screen row of the viewer's first line
    size_t column = 0;   // screen column of its first cell
    std::vector<std::string> lines;   // each cut of trailing blanks

    const std::string& first() const
    {
        static const std::string none = "<no help window>";
        return lines.empty() ? none : lines[0];
    }
};

std::string joined(const std::vector<std::string>& cells, size_t from, size_t to)
{
    std::string s;
    for (size_t i = from; i < to && i < cells.size(); ++i)
        s += cells[i];
    return s;
}

std::string without_trailing_blanks(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

HelpShown help_shown(const CodemoRun& run, const std::string& dump)
{
    HelpShown shown;
    const std::vector<std::string> rows = run.text_rows(dump);
    for (size_t r = 0; r + 1 < rows.size(); ++r) {
        if (rows[r].find("\u2550 Help \u2550") == std::string::npos)
            continue;
        // The frame corners nearest the title: other windows may show on the row too.
        const std::vector<std::string> title = cells_of(rows[r]);
        size_t at = 0;
        while (at + 4 < title.size() && joined(title, at, at + 4) != "Help")
            ++at;
        size_t left = at;
        while (left > 0 && title[left] != "\u2554")
            --left;
        size_t right = at;
        while (right < title.size() && title[right] != "\u2557")
            ++right;
        if (title[left] != "\u2554" || right >= title.size())
            continue;
        shown.found = true;
        shown.row = r + 1;
        shown.column = left + 2;
        for (size_t y = r + 1; y < rows.size(); ++y) {
            const std::vector<std::string> cells = cells_of(rows[y]);
            if (left < cells.size() && cells[left] == "\u255A")
                break;
            shown.lines.push_back(without_trailing_blanks(joined(cells, left + 2, right - 1)));
        }
        break;
    }
    return shown;
}

// The attribute of one cell of a dump.
std::string attr_at(const CodemoRun& run, const std::string& dump, size_t row, size_t column)
{
    const std::vector<std::string> attrs = run.attr_rows(dump);
    return row < attrs.size() && 2 * column + 2 <= attrs[row].size() ? attrs[row].substr(2 * column, 2) : "";
}

// Opens help with F1 from where `before` left the program, dumps it as
// NAME.txt and closes it again with Esc.
std::string look_at_help(const std::string& name)
{
    return "key F1\nidle\ndump " + name + ".txt\nkey Esc\nidle\n";
}

TEST(HelpScenario, F1OnTheDesktopShowsThatThereIsNoHelpThere)
{
    CodemoRun run;
    int code = run.run(std::string(TO_DESKTOP) + "key F1\nidle\ndump help.txt\nkey Esc\nidle\ndump after.txt\nkey Alt+X\n");
    ASSERT_EQ(code, 0) << run.errors();
    run.expect_dump("help.txt", "help_desktop.txt");
    const HelpShown shown = help_shown(run, "help.txt");
    ASSERT_TRUE(shown.found);
    ASSERT_GE(shown.lines.size(), 2u);
    EXPECT_EQ(shown.lines[0], "");
    EXPECT_EQ(shown.lines[1], NO_HELP);
    // Centred on the screen, its text inside the frame with a blank column.
    EXPECT_EQ(shown.row, 7u);
    EXPECT_EQ(shown.column, 17u);
    run.expect_dump("after.txt", "desktop.txt");
}

TEST(HelpScenario, F1InEveryMenuShowsTheTopicOfTheItemUnderTheBar)
{
    struct Menu {
        const char* open;
        std::vector<const char*> titles;   // item by item, Down between them
    };
    const Menu menus[] = {
        // Styx has no help of its own: the menu's help shows instead.
        {"key Alt+Space\nidle\n", {"About", "Puzzle", "Calendar", "Ascii table", "The \u2261 menu", "Calculator"}},
        {"key Alt+F\nidle\n", {"Open", "Change dir", "DOS shell", "Exit"}},
        // Tile and Cascade are disabled with nothing to arrange, and still explained.
        {"key Alt+W\nidle\n", {"Resize/move", "Zoom", "Next", "Close", "Tile", "Cascade"}},
        {"key Alt+O\nidle\n", {"Mouse", "Colors", "Save desktop", "Retrieve desktop"}},
        // The bar itself, before a menu is pulled down.
        {"key F10\nidle\n", {"The \u2261 menu"}},
    };
    for (const Menu& menu : menus) {
        CodemoRun run;
        std::string script = std::string(TO_DESKTOP) + menu.open;
        for (size_t i = 0; i < menu.titles.size(); ++i)
            script += look_at_help("item" + std::to_string(i)) + "key Down\nidle\n";
        int code = run.run(script + "key Esc\nkey Esc\nidle\nkey Alt+X\n");
        ASSERT_EQ(code, 0) << run.errors();
        for (size_t i = 0; i < menu.titles.size(); ++i)
            EXPECT_EQ(help_shown(run, "item" + std::to_string(i) + ".txt").first(), menu.titles[i]) << menu.open << i;
    }
    // Right from the first title moves along the bar.
    CodemoRun run;
    int code = run.run(std::string(TO_DESKTOP) + "key F10\nidle\n" + look_at_help("bar0") + "key Right\nidle\n" +
                       look_at_help("bar1") + "key Right\nidle\n" + look_at_help("bar2") + "key Right\nidle\n" +
                       look_at_help("bar3") + "key Esc\nidle\nkey Alt+X\n");
    ASSERT_EQ(code, 0) << run.errors();
    const char* bar[] = {"The \u2261 menu", "File menu", "Windows menu", "Options menu"};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(help_shown(run, "bar" + std::to_string(i) + ".txt").first(), bar[i]) << i;
}

TEST(HelpScenario, TheHelpWindowShowsInFrontOfTheOpenMenu)
{
    CodemoRun run;
    int code = run.run(std::string(TO_DESKTOP) + "key Alt+F\nidle\nkey Up\nidle\nkey F1\nidle\ndump help.txt\n"
                       "key Esc\nidle\ndump menu.txt\nkey Esc\nkey Alt+X\n");
    ASSERT_EQ(code, 0) << run.errors();
    const HelpShown shown = help_shown(run, "help.txt");
    EXPECT_EQ(shown.first(), "Exit");
    // The File menu reaches down to row 7 and to column 19; the help
    // window's frame covers it there.
    EXPECT_NE(run.text_rows("help.txt").at(6).find("\u2554\u2550[\u25A0]"), std::string::npos);
    // Closing help goes back to the menu, on the same item.
    EXPECT_NE(run.text_rows("menu.txt").at(6).find("Exit"), std::string::npos);
    EXPECT_EQ(help_shown(run, "menu.txt").found, false);
}

TEST(HelpScenario, F1InAnAccessoryOrADialogShowsItsTopic)
{
    struct Case {
        const char* open;
        const char* title;
    };
    const Case cases[] = {
        {"key Alt+Space\nidle\nkey p\nidle\n", "Puzzle"},
        {"key Alt+Space\nidle\nkey l\nidle\n", "Calendar"},
        {"key Alt+Space\nidle\nkey t\nidle\n", "ASCII chart"},
        // The calculator is a dialog of its own.
        {"key Alt+Space\nidle\nkey c\nidle\n", "Calculator"},
        {"key Alt+Space\nidle\nkey s\nidle\n", ""},
        // The About box has no help context: the help window comes in front of it.
        {"key Alt+Space\nidle\nkey a\nidle\n", ""},
        {"key Esc\nidle\nkey Alt+O\nidle\nkey m\nidle\n", "Mouse options"},
        {"key Esc\nidle\nkey Alt+O\nidle\nkey c\nidle\n", "Colors"},
    };
    CodemoRun run;
    std::string script = TO_DESKTOP;
    for (size_t i = 0; i < std::size(cases); ++i)
        script += std::string(cases[i].open) + look_at_help("case" + std::to_string(i));
    int code = run.run(script + "key Esc\nidle\nkey Alt+X\n");
    ASSERT_EQ(code, 0) << run.errors();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const HelpShown shown = help_shown(run, "case" + std::to_string(i) + ".txt");
        EXPECT_EQ(shown.first(), cases[i].title) << cases[i].open;
        if (std::string(cases[i].title).empty()) {
            ASSERT_GE(shown.lines.size(), 2u);
            EXPECT_EQ(shown.lines[1], NO_HELP);
        }
    }
    // The dialog's topic, not the menu item's of the same name.
    const HelpShown colors = help_shown(run, "case" + std::to_string(std::size(cases) - 1) + ".txt");
    ASSERT_GE(colors.lines.size(), 3u);
    EXPECT_EQ(colors.lines[2].substr(0, 6), "Group:");
}

TEST(HelpScenario, F1WhileAWindowIsMovedByKeysExplainsTheKeysAndTheMoveGoesOn)
{
    CodemoRun run;
    int code = run.run(std::string(TO_DESKTOP) + "key Alt+Space\nidle\nkey p\nidle\nkey Ctrl+F5\nidle\nkey Right\nidle\n" +
                       look_at_help("dragging") + "key Right\nidle\nkey Enter\nidle\ndump moved.txt\nkey Alt+X\n");
    ASSERT_EQ(code, 0) << run.errors();
    EXPECT_EQ(help_shown(run, "dragging.txt").first(), "Moving and resizing a window");
    // Two steps to the right, one before help and one after.
    EXPECT_EQ(cells_of(run.text_rows("moved.txt").at(2)).at(3), "\u2554");
}

TEST(HelpScenario, F1AndTheHelpButtonInTheOpenFileDialogShowItsTopic)
{
    CodemoRun run;
    int code = run.run(std::string(TO_DESKTOP) + "key F3\nidle\ndump dialog.txt\n" + look_at_help("f1") + "key Alt+X\n");
    ASSERT_EQ(code, 0) << run.errors();
    EXPECT_EQ(help_shown(run, "f1.txt").first(), "Open a File");
    // The dialog's own Help button, below Open and Cancel.
    const std::vector<std::string> rows = run.text_rows("dialog.txt");
    size_t row = 0;
    size_t column = 0;
    for (size_t r = 1; r + 1 < rows.size() && column == 0; ++r) {
        const std::vector<std::string> cells = cells_of(rows[r]);
        for (size_t c = 0; c + 6 <= cells.size(); ++c)
            if (joined(cells, c, c + 6) == " Help ") {
                row = r;
                column = c + 2;
                break;
            }
    }
    ASSERT_NE(column, 0u) << "no Help button";
    CodemoRun button;
    code = button.run(std::string(TO_DESKTOP) + "key F3\nidle\nclick " + std::to_string(column) + " " +
                      std::to_string(row) + "\nidle\ndump help.txt\nkey Esc\nidle\ndump back.txt\nkey Esc\nidle\n"
                      "dump closed.txt\nkey Alt+X\n");
    ASSERT_EQ(code, 0) << button.errors();
    EXPECT_EQ(help_shown(button, "help.txt").first(), "Open a File");
    // Esc closes help and leaves the dialog; the next Esc closes it.
    EXPECT_NE(button.read("back.txt").find("Open a File"), std::string::npos);
    EXPECT_FALSE(help_shown(button, "back.txt").found);
    button.expect_dump("closed.txt", "desktop.txt");
}

TEST(HelpScenario, F1InAFileViewerShowsTheViewersTopic)
{
    CodemoRun run;
    run.write("notes.txt", "some notes\n");
    int code = run.run(std::string(TO_DESKTOP) + look_at_help("viewer") + "key Alt+X\n", "", "notes.txt");
    ASSERT_EQ(code, 0) << run.errors();
    EXPECT_EQ(help_shown(run, "viewer.txt").first(), "File viewer");
}

TEST(HelpScenario, TabSelectsTheNextKeywordAndEnterFollowsIt)
{
    // The menu bar's topic leads to the items of the first menu.
    CodemoRun run;
    int code = run.run(std::string(TO_DESKTOP) + "key F10\nidle\nkey F1\nidle\ndump first.txt\nkey Tab\nidle\n"
                       "dump second.txt\nkey Shift+Tab\nkey Shift+Tab\nidle\ndump last.txt\nkey Tab\nkey Tab\nidle\n"
                       "key Enter\nidle\ndump followed.txt\nscreenshot followed.png\nkey Esc\nidle\nkey Esc\nkey Alt+X\n");
    ASSERT_EQ(code, 0) << run.errors();
    const HelpShown first = help_shown(run, "first.txt");
    ASSERT_EQ(first.first(), "The \u2261 menu");
    run.expect_dump("first.txt", "help_system_menu.txt");
    // The keywords are the item names in the table, from line 7 on.
    ASSERT_GE(first.lines.size(), 12u);
    EXPECT_EQ(first.lines[6].substr(0, 5), "About");
    EXPECT_EQ(first.lines[7].substr(0, 6), "Puzzle");
    EXPECT_EQ(first.lines[11].substr(0, 10), "Calculator");
    const size_t about_row = first.row + 6;
    const size_t puzzle_row = first.row + 7;
    const size_t calculator_row = first.row + 11;
    EXPECT_EQ(attr_at(run, "first.txt", about_row, first.column), ATTR_SELECTED);
    EXPECT_EQ(attr_at(run, "first.txt", puzzle_row, first.column), ATTR_KEYWORD);
    EXPECT_EQ(attr_at(run, "second.txt", about_row, first.column), ATTR_KEYWORD);
    EXPECT_EQ(attr_at(run, "second.txt", puzzle_row, first.column + 5), ATTR_SELECTED);
    // Shift+Tab twice from the second goes round to the last, the calculator.
    EXPECT_EQ(attr_at(run, "last.txt", calculator_row, first.column), ATTR_SELECTED);
    EXPECT_EQ(attr_at(run, "last.txt", puzzle_row, first.column), ATTR_KEYWORD);
    // Tab twice from the last is the second again: Enter opens the puzzle item's topic.
    const HelpShown followed = help_shown(run, "followed.txt");
    EXPECT_EQ(followed.first(), "Puzzle");
    ASSERT_GE(followed.lines.size(), 3u);
    EXPECT_EQ(followed.lines[2].substr(0, 14), "Opens a new pu");
}

TEST(HelpScenario, ADoubleClickOnAKeywordFollowsIt)
{
    // The Puzzle item's topic: "puzzle" (selected) leads to the puzzle
    // window's topic, "≡ menu" back to the menu's.
    const std::string to_item = std::string(TO_DESKTOP) + "key Alt+Space\nidle\nkey Down\nidle\nkey F1\nidle\n";
    CodemoRun run;
    int code = run.run(to_item + "dump item.txt\nkey Alt+X\n");
    ASSERT_EQ(code, 0) << run.errors();
    const HelpShown item = help_shown(run, "item.txt");
    ASSERT_EQ(item.first(), "Puzzle");
    // (The blank inside a keyword does not break, but it looks like any other.)
    const std::string keyword = "\u2261 menu";
    size_t line = 0;
    size_t cell = std::string::npos;
    for (size_t i = 0; i < item.lines.size() && cell == std::string::npos; ++i) {
        const std::vector<std::string> cells = cells_of(item.lines[i]);
        for (size_t c = 0; c + 6 <= cells.size() && cell == std::string::npos; ++c)
            if (joined(cells, c, c + 6) == keyword) {
                line = i;
                cell = c;
            }
    }
    ASSERT_NE(cell, std::string::npos) << "no " << keyword;
    const size_t x = item.column + cell + 3;
    const size_t y = item.row + line;
    EXPECT_EQ(attr_at(run, "item.txt", y, x), ATTR_KEYWORD);

    // One click on a word that is no keyword changes nothing; the double
    // click on the keyword follows it.
    CodemoRun again;
    code = again.run(to_item + "click " + std::to_string(item.column + 1) + " " + std::to_string(item.row + 2) +
                         "\nidle\ndump clicked.txt\n" + "double-click " + std::to_string(x) + " " + std::to_string(y) +
                         "\nidle\ndump followed.txt\nkey Esc\nidle\nkey Alt+X\n");
    ASSERT_EQ(code, 0) << again.errors();
    EXPECT_EQ(again.read("clicked.txt"), run.read("item.txt"));
    const HelpShown followed = help_shown(again, "followed.txt");
    EXPECT_EQ(followed.first(), "The \u2261 menu");
}

TEST(HelpScenario, ResizingTheHelpWindowReWrapsWrappedTextAndKeepsKeptLines)
{
    CodemoRun run;
    std::string narrower;
    for (int i = 0; i < 12; ++i)
        narrower += "key Shift+Left\n";
    int code = run.run(std::string(TO_DESKTOP) + "key Alt+Space\nidle\nkey p\nidle\nkey F1\nidle\ndump wide.txt\n"
                       "key Ctrl+F5\nidle\n" + narrower + "key Enter\nidle\ndump narrow.txt\nscreenshot narrow.png\n"
                       "key Esc\nidle\nkey Alt+X\n");
    ASSERT_EQ(code, 0) << run.errors();
    const HelpShown wide = help_shown(run, "wide.txt");
    const HelpShown narrow = help_shown(run, "narrow.txt");
    ASSERT_GE(wide.lines.size(), 10u);
    ASSERT_GE(narrow.lines.size(), 10u);
    // The wrapped paragraph, 46 and then 34 columns wide.
    EXPECT_EQ(wide.lines[2], "Fifteen lettered tiles and one gap on a field");
    EXPECT_EQ(wide.lines[3], "of four by four. Slide the tiles until they");
    EXPECT_EQ(narrow.lines[2], "Fifteen lettered tiles and one gap");
    EXPECT_EQ(narrow.lines[3], "on a field of four by four. Slide");
    // A kept line is not broken: the window shows its first 34 columns.
    EXPECT_EQ(wide.lines[7], "Up     the tile below the gap moves up");
    bool kept = false;
    for (const std::string& l : narrow.lines)
        kept = kept || l == "Up     the tile below the gap move";
    EXPECT_TRUE(kept);
}

TEST(HelpScenario, F1InsideHelpOpensNoSecondWindowAndEscClosesHelp)
{
    CodemoRun run;
    int code = run.run(std::string(TO_DESKTOP) + "key Alt+Space\nidle\nkey p\nidle\ndump puzzle.txt\nkey F1\nidle\ndump once.txt\n"
                       "key F1\nidle\ndump twice.txt\nclick 3 29\nidle\ndump clicked.txt\nkey Esc\nidle\ndump closed.txt\n"
                       "key Alt+X\n");
    ASSERT_EQ(code, 0) << run.errors();
    EXPECT_EQ(help_shown(run, "once.txt").first(), "Puzzle");
    EXPECT_EQ(run.read("twice.txt"), run.read("once.txt"));
    // "F1 Help" on the status line neither.
    EXPECT_EQ(run.read("clicked.txt"), run.read("once.txt"));
    // One Esc, and the puzzle is back in front.
    EXPECT_FALSE(help_shown(run, "closed.txt").found);
    EXPECT_EQ(run.read("closed.txt"), run.read("puzzle.txt"));
}

TEST(HelpScenario, WithoutAHelpFileF1SaysSo)
{
    // The program alone in a folder, and no help file in the current one.
    CodemoRun run;
    const fs::path bin = fs::path(run.dir()) / "bin";
    fs::create_directories(bin);
    std::error_code ec;
    fs::create_hard_link(CODEMO_PATH, bin / "codemo", ec);
    if (ec)
        fs::copy_file(CODEMO_PATH, bin / "codemo");
    run.set_program((bin / "codemo").string());
    int code = run.run(std::string(TO_DESKTOP) + "key F1\nidle\ndump missing.txt\nkey Enter\nidle\ndump after.txt\n"
                       "key Alt+X\n");
    ASSERT_EQ(code, 0) << run.errors();
    bool said = false;
    for (const std::string& row : run.text_rows("missing.txt"))
        said = said || row.find("Could not open help file.") != std::string::npos;
    EXPECT_TRUE(said);
    EXPECT_FALSE(help_shown(run, "missing.txt").found);
    run.expect_dump("after.txt", "desktop.txt");
}

TEST(HelpScenario, AHelpFileInTheCurrentDirectoryComesFirstAndIsNeverWritten)
{
    struct Case {
        const char* what;
        std::string content;
        bool opens;   // false: "Could not open help file."
    };
    const Case cases[] = {
        {"a text file of that name", "These are not the help texts you are looking for.\r\n", true},
        {"an index past the end", std::string("ZQWK\0\0\0\0\xFF\xFF\0\0", 12) + std::string(20, 'x'), false},
        {"a damaged index", std::string("ZQWK\0\0\0\0\x0C\0\0\0\x11\x27\xFF\x7F", 16), false},
    };
    for (const Case& c : cases) {
        CodemoRun run;
        run.write("DEMOHELP.HLP", c.content);
        int code = run.run(std::string(TO_DESKTOP) + "key F1\nidle\ndump help.txt\nkey Esc\nidle\nkey Alt+X\n");
        ASSERT_EQ(code, 0) << c.what << run.errors();
        const HelpShown shown = help_shown(run, "help.txt");
        if (c.opens) {
            ASSERT_GE(shown.lines.size(), 2u) << c.what;
            EXPECT_EQ(shown.lines[1], NO_HELP) << c.what;
        } else {
            EXPECT_FALSE(shown.found) << c.what;
            bool said = false;
            for (const std::string& row : run.text_rows("help.txt"))
                said = said || row.find("Could not open help file.") != std::string::npos;
            EXPECT_TRUE(said) << c.what;
        }
        EXPECT_EQ(run.read("DEMOHELP.HLP"), c.content) << c.what;
    }
}

} // namespace
} // namespace scenario
