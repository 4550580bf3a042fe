// File > Change dir... as a person uses it on the headless host, over a
// tree mounted as drive D: a directory typed into the line and taken with
// Enter, a folder reached through the tree (the drive list, Enter on a
// line, a double click) and taken with OK, F3 then listing the new folder;
// Revert going back; a name that leads nowhere refused; and the help.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/scenario/scenario_run.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

constexpr const char* TO_DESKTOP = "key Enter\nidle\nwait 1\nidle\n";
constexpr const char* OPEN_CHDIR = "key Alt+F\nkey c\nidle\n";
// From the line to the tree, onto its Drives entry, and the drive list.
constexpr const char* TO_DRIVES = "key Alt+T\nkey Home\nkey Enter\nidle\n";

// In the 80 x 30 screen the dialog's corner is (16, 6): the line is row 9,
// the tree's rows 12 to 21 with its texts from column 20. The open-file
// dialog's corner is (15, 5), its list from row 11 and column 19, its pane
// on row 21.
constexpr int INPUT_ROW = 9;
constexpr int TREE_ROW = 12;
constexpr int FILES_ROW = 11;
constexpr int PANE_ROW = 21;

// TREE\DOCS holds README.TXT and the folder SUB (with S1.TXT): one folder
// at each level, so every tree has one order.
class ChdirScenario : public ::testing::Test {
protected:
    ChdirScenario()
    {
        fs::create_directories(fs::path(run.dir()) / "TREE" / "DOCS" / "SUB");
        run.write("TREE/DOCS/README.TXT", "read me\r\n");
        run.write("TREE/DOCS/SUB/S1.TXT", "one\r\n");
    }

    std::string mount() const { return "--mount=D:" + (fs::path(run.dir()) / "TREE").string(); }

    // Cells from `x` on one screen row, trimmed at the right.
    std::string cells(const std::string& dump, int y, size_t x, size_t width) const
    {
        std::vector<std::string> all = cells_of(run.text_rows(dump).at(static_cast<size_t>(y)));
        std::string text;
        for (size_t i = x; i < x + width && i < all.size(); ++i)
            text += all[i];
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
    std::string input(const std::string& dump) const { return cells(dump, INPUT_ROW, 20, 26); }
    std::vector<std::string> tree(const std::string& dump) const
    {
        std::vector<std::string> lines;
        for (int y = TREE_ROW; y < TREE_ROW + 10; ++y)
            if (std::string line = cells(dump, y, 20, 28); !line.empty())
                lines.push_back(line);
        return lines;
    }
    std::vector<std::string> files(const std::string& dump) const
    {
        std::vector<std::string> items;
        for (int y = FILES_ROW; y < FILES_ROW + 8; ++y)
            if (std::string item = cells(dump, y, 19, 14); !item.empty())
                items.push_back(item);
        return items;
    }
    std::string pane(const std::string& dump) const { return cells(dump, PANE_ROW, 17, 40); }
    bool shows(const std::string& dump, const std::string& text) const
    {
        for (const std::string& row : run.text_rows(dump))
            if (row.find(text) != std::string::npos)
                return true;
        return false;
    }

    CodemoRun run;
};

TEST_F(ChdirScenario, ATypedDirectoryTakenWithEnterIsWhereTheOpenDialogStarts)
{
    int code = run.run(std::string(TO_DESKTOP) + OPEN_CHDIR + "dump opened.txt\nscreenshot chdir.png\n" +
                           "type \"d:\\\\docs\"\nkey Enter\nidle\ndump closed.txt\n" +
                           "key F3\nidle\ndump f3.txt\nkey Esc\nidle\n" + OPEN_CHDIR +
                           "dump reopened.txt\nscreenshot chdir_docs.png\n" +
                           // The line's history (channel 101) holds the name as typed.
                           "key Down\nidle\ndump history.txt\nkey Esc\nidle\nkey Esc\nidle\nkey Alt+X\n",
                       "", mount());
    ASSERT_EQ(code, 0) << run.errors();
    EXPECT_TRUE(shows("opened.txt", "\u2550 Change Directory \u2550"));
    EXPECT_EQ(input("opened.txt"), "C:\\") << "codemo starts in its folder, drive C:";
    EXPECT_EQ(tree("opened.txt").at(1), "\u2514\u2500\u252CC:\\");
    EXPECT_FALSE(shows("closed.txt", "Change Directory"));

    EXPECT_EQ(files("f3.txt"), (std::vector<std::string>{"README.TXT", "SUB\\", "..\\"}));
    EXPECT_EQ(pane("f3.txt"), "D:\\DOCS\\*.*");

    run.expect_dump("reopened.txt", "chdir_docs.txt");
    EXPECT_EQ(input("reopened.txt"), "D:\\DOCS");
    EXPECT_EQ(tree("reopened.txt"),
              (std::vector<std::string>{"Drives", "\u2514\u2500\u252CD:\\", "  \u2514\u2500\u252CDOCS",
                                        "    \u2514\u2500\u2500SUB"}));
    EXPECT_TRUE(shows("history.txt", "d:\\docs"));
}

TEST_F(ChdirScenario, TheTreeWalksToAFolderByKeysAndADoubleClickAndOkTakesIt)
{
    // The drive list opens on the current drive, C:, and D: is the next
    // line; on the tree of D:\DOCS, SUB is the fourth (row 15).
    int code = run.run(std::string(TO_DESKTOP) + OPEN_CHDIR + TO_DRIVES + "dump drives.txt\n" +
                           "key Down\nkey Enter\nidle\ndump root.txt\n" +
                           "key Down\nkey Enter\nidle\ndump docs.txt\n" +
                           "double-click 26 15\nidle\ndump sub.txt\nscreenshot chdir_sub.png\n" +
                           "key Alt+K\nidle\nkey F3\nidle\ndump f3.txt\nkey Esc\nidle\nkey Alt+X\n",
                       "", mount());
    ASSERT_EQ(code, 0) << run.errors();
    const std::vector<std::string> drives = tree("drives.txt");
    ASSERT_GE(drives.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(drives.begin(), drives.begin() + 5),
              (std::vector<std::string>{"Drives", "\u2514\u252C\u2500A", " \u251C\u2500B", " \u251C\u2500C",
                                        drives.size() == 5 ? " \u2514\u2500D" : " \u251C\u2500D"}));
    // The last drive keeps its letter under its closing branch.
    EXPECT_EQ(cells_of(drives.back()).size(), 4u);
    EXPECT_EQ(cells_of(drives.back()).at(1), "\u2514");
    EXPECT_EQ(input("drives.txt"), "Drives");

    EXPECT_EQ(tree("root.txt"), (std::vector<std::string>{"Drives", "\u2514\u2500\u252CD:\\", "  \u2514\u2500\u2500DOCS"}));
    EXPECT_EQ(input("root.txt"), "D:\\");
    EXPECT_EQ(input("docs.txt"), "D:\\DOCS") << "Enter in the tree is Chdir, not OK";
    run.expect_dump("sub.txt", "chdir_sub.txt");
    EXPECT_EQ(tree("sub.txt"),
              (std::vector<std::string>{"Drives", "\u2514\u2500\u252CD:\\", "  \u2514\u2500\u252CDOCS",
                                        "    \u2514\u2500\u2500SUB"}));
    EXPECT_EQ(input("sub.txt"), "D:\\DOCS\\SUB");

    EXPECT_EQ(files("f3.txt"), (std::vector<std::string>{"S1.TXT", "..\\"}));
    EXPECT_EQ(pane("f3.txt"), "D:\\DOCS\\SUB\\*.*");
}

TEST_F(ChdirScenario, RevertGoesBackAndANameThatLeadsNowhereIsRefused)
{
    int code = run.run(std::string(TO_DESKTOP) + OPEN_CHDIR + TO_DRIVES +
                           "key Down\nkey Enter\nidle\nkey Alt+R\nidle\ndump reverted.txt\n" +
                           "key Alt+N\nidle\ntype \"d:\\\\nowhere\"\nkey Enter\nidle\ndump refused.txt\n" +
                           "screenshot chdir_refused.png\nkey Enter\nidle\ndump still.txt\n" +
                           "key Esc\nidle\nkey F3\nidle\ndump f3.txt\nkey Esc\nidle\nkey Alt+X\n",
                       "", mount());
    ASSERT_EQ(code, 0) << run.errors();
    EXPECT_EQ(input("reverted.txt"), "C:\\");
    EXPECT_EQ(tree("reverted.txt").at(1), "\u2514\u2500\u252CC:\\");
    EXPECT_TRUE(shows("refused.txt", "Invalid directory."));
    EXPECT_FALSE(shows("still.txt", "Invalid directory."));
    EXPECT_TRUE(shows("still.txt", "Change Directory")) << "the dialog stays open to mend the name";
    // The typed name stays (the cursor stands after it).
    EXPECT_EQ(input("still.txt").substr(0, 10), "d:\\nowhere");
    // Neither the walk nor the refused name changed anything.
    EXPECT_EQ(pane("f3.txt"), "C:\\*.*");
}

TEST_F(ChdirScenario, F1AndTheHelpButtonShowTheDialogsTopic)
{
    // Help is the fourth button, its face on row 21 from column 51.
    int code = run.run(std::string(TO_DESKTOP) + OPEN_CHDIR + "key F1\nidle\ndump f1.txt\nkey Esc\nidle\n" +
                           "click 54 21\nidle\ndump button.txt\nkey Esc\nidle\nkey Esc\nidle\nkey Alt+X\n",
                       "", mount());
    ASSERT_EQ(code, 0) << run.errors();
    for (const char* dump : {"f1.txt", "button.txt"}) {
        EXPECT_TRUE(shows(dump, "\u2550 Help \u2550")) << dump;
        EXPECT_TRUE(shows(dump, "Directory tree:")) << dump;
    }
}

} // namespace
} // namespace scenario
