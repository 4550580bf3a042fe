// The open-file dialog as a person meets it on the headless host, over a
// prepared tree mounted as drive D: F3 and the listing with its folders
// and "..", letters that jump, a double click into a folder, a typed
// filter, Enter opening a viewer and Esc opening nothing, the line that
// describes a file, the name line's history, an empty diskette drive
// answered both ways (on a one-drive machine too), Ctrl-Break and Ctrl-C
// ignored, patterns given on the command line, and a folder of 2,000 files.
#include <gtest/gtest.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/scenario/scenario_run.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

constexpr const char* TO_DESKTOP = "key Enter\nidle\nwait 1\nidle\n";
constexpr const char* OPEN_DOCS = "key F3\nidle\ntype \"d:\\\\docs\\\\\"\nkey Enter\nidle\n";

// In the 80 x 30 screen the dialog's top-left corner is (15, 5): the name
// line is row 8, the list's first row 11 (its items from column 19), the
// pane's rows 21 and 22.
constexpr int NAME_ROW = 8;
constexpr int LIST_ROW = 11;
constexpr int PANE_ROW = 21;
// Counted from 0, so it is the last of 30 rows. The EGA screen ends at row 24, where row() with
// this value would throw.
constexpr int BOTTOM_ROW = 29;
// Ties to the fixture: the text written to A.TXT is 17 bytes long with its newline, and 0:05 in
// the morning is shown as 12:05am. The string is 45 characters, the length cut from the pane when
// comparing.
constexpr const char* A_TXT_LINE = " A.TXT        17        Feb  3, 1991  12:05am";

// Stamps a file with a wall-clock time in the machine's own time zone, as both access and
// modification time. The ASSERT needs a void function, and when it fails it leaves just this
// function, so the caller carries on.
void set_local_time(const fs::path& p, int year, int month, int day, int hour, int minute)
{
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0: February 1991 becomes 91 and 1.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    // A negative value lets mktime work out whether daylight saving applied on that date; a wrong
    // fixed value could move the result by an hour.
    tm.tm_isdst = -1;
    const std::time_t when = std::mktime(&tm);
    utimbuf times{when, when};
    ASSERT_EQ(utime(p.c_str(), &times), 0) << p;
}

// TREE\DOCS holds A.TXT, B.TXT and README.TXT, and the folders OLD and SUB
// (with S1.TXT and S2.PAS), each file with a known time.
class FileDialogScenario : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so the tree is made afresh every time. `run` is a
    // member and so already exists when this body starts.
    FileDialogScenario()
    {
        // Creates TREE and DOCS on the way. OLD stays empty; it is there to show how folders are
        // sorted in the list.
        fs::create_directories(tree() / "DOCS" / "SUB");
        fs::create_directories(tree() / "DOCS" / "OLD");
        run.write("TREE/DOCS/A.TXT", "seventeen bytes!\n");
        run.write("TREE/DOCS/B.TXT", "This is file B\r\nits second line\r\n");
        run.write("TREE/DOCS/README.TXT", "read me\r\n");
        run.write("TREE/DOCS/SUB/S1.TXT", "one\r\n");
        run.write("TREE/DOCS/SUB/S2.PAS", "two\r\n");
        // Has to follow the writes, since writing a file sets its time anew. These names are
        // relative to tree(), while those given to write() start with TREE.
        for (const char* name : {"DOCS/A.TXT", "DOCS/B.TXT", "DOCS/README.TXT", "DOCS/SUB/S1.TXT", "DOCS/SUB/S2.PAS"})
            set_local_time(tree() / name, 1991, 2, 3, 0, 5);
    }

    fs::path tree() const { return fs::path(run.dir()) / "TREE"; }
    std::string mount() const { return "--mount=D:" + tree().string(); }

    // The dialog's inside on one screen row, columns 16 to 62, a character
    // per cell: what is not ASCII (lines, arrows, the cursor) becomes "#".
    std::string inside(const std::string& dump, int row) const
    {
        // A box-drawing character takes several bytes in the dump, so the row is split into cells
        // first; byte offsets would not match screen columns. A row the dump does not have makes
        // at() throw.
        std::vector<std::string> cells = cells_of(run.text_rows(dump).at(static_cast<size_t>(row)));
        std::string text;
        // Index 0 of the result is screen column 16, so column 19, where the items start, is index
        // 3 in the callers' substr calls.
        for (size_t x = 16; x < 63 && x < cells.size(); ++x)
            text += cells[x].size() == 1 ? cells[x] : "#";
        return text;
    }
    // The raw row, still in UTF-8. Use find() on it rather than a column number, because frame
    // characters earlier in the row shift the byte positions.
    std::string row(const std::string& dump, int y) const { return run.text_rows(dump).at(static_cast<size_t>(y)); }

    // The items of the list's first column, top to bottom, trimmed.
    std::vector<std::string> first_column(const std::string& dump) const
    {
        std::vector<std::string> items;
        for (int y = LIST_ROW; y < LIST_ROW + 8; ++y) {
            std::string item = inside(dump, y).substr(3, 14);
            // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
            // string is erased and the row is skipped below.
            item.erase(item.find_last_not_of(' ') + 1);
            if (!item.empty())
                items.push_back(item);
        }
        return items;
    }
    // Reads columns 19 to 45 of the name row. A cursor standing in the line comes out as "#", so
    // an expected value may have to include it.
    std::string name_line(const std::string& dump) const
    {
        std::string text = inside(dump, NAME_ROW).substr(3, 27);
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }

    CodemoRun run;
};

TEST_F(FileDialogScenario, F3ListsAFolderWithItsSubfoldersAndTheWayUp)
{
    // The first dump catches the dialog as F3 opens it, on C: with *.*. OPEN_DOCS then brings an
    // F3 of its own.
    int code = run.run(std::string(TO_DESKTOP) + "key F3\nidle\ndump f3.txt\n" + OPEN_DOCS +
                           "dump docs.txt\nscreenshot docs.png\nkey Esc\nidle\nkey Alt+X\n",
                       "", mount());
    ASSERT_EQ(code, 0) << run.errors();
    EXPECT_NE(row("f3.txt", 5).find(" Open a File "), std::string::npos) << row("f3.txt", 5);
    EXPECT_EQ(name_line("f3.txt"), "*.*");
    EXPECT_EQ(inside("f3.txt", PANE_ROW).substr(0, 7), " C:\\*.*");

    run.expect_dump("docs.txt", "file_dialog_docs.txt");
    // Files come first, then folders, then the way up, with names sorted within the first two
    // groups.
    EXPECT_EQ(first_column("docs.txt"),
              (std::vector<std::string>{"A.TXT", "B.TXT", "README.TXT", "OLD\\", "SUB\\", "..\\"}));
    EXPECT_EQ(name_line("docs.txt"), "A.TXT") << "the list has the focus, the line follows it";
    EXPECT_EQ(inside("docs.txt", PANE_ROW).substr(0, 12), " D:\\DOCS\\*.*");
    EXPECT_EQ(inside("docs.txt", PANE_ROW + 1).substr(0, 45), A_TXT_LINE);
}

TEST_F(FileDialogScenario, TypedLettersJumpAndADoubleClickEntersAFolder)
{
    int code = run.run(std::string(TO_DESKTOP) + OPEN_DOCS + "type \"re\"\nidle\ndump re.txt\n" +
                           "double-click 19 15\nidle\ndump sub.txt\nkey Esc\nidle\nkey Alt+X\n",
                       "", mount());
    ASSERT_EQ(code, 0) << run.errors();
    EXPECT_EQ(name_line("re.txt"), "README.TXT");
    EXPECT_EQ(inside("re.txt", PANE_ROW + 1).substr(0, 13), " README.TXT  ");
    EXPECT_EQ(first_column("sub.txt"), (std::vector<std::string>{"S1.TXT", "S2.PAS", "..\\"}));
    EXPECT_EQ(inside("sub.txt", PANE_ROW).substr(0, 16), " D:\\DOCS\\SUB\\*.*");
}

TEST_F(FileDialogScenario, ATypedPatternFiltersAndEnterOnAFileOpensItsViewer)
{
    // Both typed names are relative to the folder on show: sub\*.txt starts from D:\DOCS, and ..\b
    // then starts from D:\DOCS\SUB.
    int code = run.run(std::string(TO_DESKTOP) + OPEN_DOCS + "key Alt+N\nidle\ntype \"sub\\\\*.txt\"\nkey Enter\nidle\n" +
                           "dump filtered.txt\nkey Alt+N\nidle\ntype \"..\\\\b\"\nkey Enter\nidle\nwait 1\nidle\n" +
                           "dump viewer.txt\nkey Alt+X\n",
                       "", mount());
    ASSERT_EQ(code, 0) << run.errors();
    // S2.PAS is filtered out, but the way up stays whatever the pattern.
    EXPECT_EQ(first_column("filtered.txt"), (std::vector<std::string>{"S1.TXT", "..\\"}));
    EXPECT_EQ(inside("filtered.txt", PANE_ROW).substr(0, 16), " D:\\DOCS\\SUB\\*.T");
    // "..\b" completes with the wildcard's extension to D:\DOCS\B.TXT.
    EXPECT_NE(row("viewer.txt", 1).find(" D:\\DOCS\\B.TXT "), std::string::npos) << row("viewer.txt", 1);
    EXPECT_EQ(row("viewer.txt", 2).find("\u2551This is file B "), 0u) << row("viewer.txt", 2);
}

TEST_F(FileDialogScenario, EnterInTheListOpensTheFocusedFileAndEscOpensNothing)
{
    // Down moves from A.TXT to B.TXT. Alt+F3 closes the viewer before the second F3, so that the
    // last dump can be compared with the bare desktop.
    int code = run.run(std::string(TO_DESKTOP) + OPEN_DOCS + "key Down\nidle\nkey Enter\nidle\nwait 1\nidle\n" +
                           "dump viewer.txt\nkey Alt+F3\nidle\nwait 1\nidle\nkey F3\nidle\nkey Esc\nidle\nwait 1\nidle\n" +
                           "dump esc.txt\nkey Alt+X\n",
                       "", mount());
    ASSERT_EQ(code, 0) << run.errors();
    EXPECT_NE(row("viewer.txt", 1).find(" D:\\DOCS\\B.TXT "), std::string::npos) << row("viewer.txt", 1);
    run.expect_dump("esc.txt", "desktop.txt");
}

TEST_F(FileDialogScenario, TheNameLineRemembersWhatWasOpenedBefore)
{
    // In the second dialog the first Down opens the history, the next moves to its second entry,
    // and Enter copies that into the name line. A further Enter is needed to open the file.
    int code = run.run(std::string(TO_DESKTOP) + "key F3\nidle\ntype \"d:\\\\docs\\\\b.txt\"\nkey Enter\nidle\nwait 1\n" +
                           "idle\nkey F3\nidle\nkey Down\nidle\ndump history.txt\nkey Down\nidle\nkey Enter\nidle\n" +
                           "dump picked.txt\nkey Enter\nidle\nwait 1\nidle\ndump second.txt\nkey Alt+X\n",
                       "", mount());
    ASSERT_EQ(code, 0) << run.errors();
    // Newest first: the pattern the line held as it opened, then the name typed before.
    EXPECT_NE(row("history.txt", 8).find("\u2551 *.*  "), std::string::npos) << row("history.txt", 8);
    EXPECT_NE(row("history.txt", 9).find("\u2551 d:\\docs\\b.txt  "), std::string::npos) << row("history.txt", 9);
    EXPECT_EQ(name_line("picked.txt"), "d:\\docs\\b.txt");
    EXPECT_NE(row("second.txt", 1).find(" D:\\DOCS\\B.TXT "), std::string::npos) << row("second.txt", 1);
    EXPECT_NE(row("second.txt", 1).find("2\u2550[\u2195]"), std::string::npos) << "a second viewer";
}

TEST_F(FileDialogScenario, AnEmptyDisketteDriveAsksAndCancelIsReported)
{
    int code = run.run(std::string(TO_DESKTOP) + OPEN_DOCS + "key Alt+N\nidle\ntype \"a:\\\\\"\nkey Enter\nidle\n" +
                           "dump asked.txt\nscreenshot asked.png\nkey Enter\nidle\ndump again.txt\nkey Esc\nidle\n" +
                           "dump refused.txt\nkey Enter\nidle\ndump back.txt\nkey Esc\nidle\nkey Alt+X\n",
                       "", mount());
    ASSERT_EQ(code, 0) << run.errors();
    // The prompt fills the whole status row: 29 characters, 27 blanks and 24 characters make 80,
    // so no remains of the usual entries can go unnoticed.
    const std::string prompt = " Disk is not ready in drive A" + std::string(27, ' ') + "Enter Retry  Esc Cancel ";
    run.expect_dump("asked.txt", "file_dialog_prompt.txt");
    EXPECT_EQ(row("asked.txt", BOTTOM_ROW), prompt);
    EXPECT_EQ(row("again.txt", BOTTOM_ROW), prompt) << "Enter tried again, and the drive is still empty";
    // The rows are joined so that the message is found wherever in the middle of the screen the
    // box puts it.
    std::string box;
    for (int y = 10; y < 18; ++y)
        box += row("refused.txt", y);
    EXPECT_NE(box.find("Invalid drive or directory."), std::string::npos) << box;
    EXPECT_EQ(row("refused.txt", BOTTOM_ROW).find(" F1 Help  F3 Open  Alt-F3 Close  F5 Zoom"), 0u)
        << "the status line came back";
    EXPECT_EQ(name_line("back.txt"), "a:\\#") << "the line has the user again, its cursor after the text";
}

TEST_F(FileDialogScenario, OneDisketteDriveAsksForTheDisketteOfB)
{
    // With one drive there are two stages: the first prompt asks for the diskette, and Enter leads
    // to the not-ready prompt because the drive is empty. Esc then gives the same refusal as for
    // drive A.
    int code = run.run(std::string(TO_DESKTOP) + "key F3\nidle\ntype \"b:\\\\\"\nkey Enter\nidle\ndump insert.txt\n" +
                           "key Enter\nidle\ndump ready.txt\nkey Esc\nidle\ndump refused.txt\nkey Enter\nidle\n" +
                           "key Esc\nidle\nkey Alt+X\n",
                       "", "--floppies=1");
    ASSERT_EQ(code, 0) << run.errors();
    EXPECT_EQ(row("insert.txt", BOTTOM_ROW),
              " Insert diskette in drive B" + std::string(29, ' ') + "Enter Retry  Esc Cancel ");
    EXPECT_EQ(row("ready.txt", BOTTOM_ROW),
              " Disk is not ready in drive B" + std::string(27, ' ') + "Enter Retry  Esc Cancel ");
    std::string box;
    for (int y = 10; y < 18; ++y)
        box += row("refused.txt", y);
    EXPECT_NE(box.find("Invalid drive or directory."), std::string::npos) << box;
}

TEST_F(FileDialogScenario, CtrlBreakAndCtrlCLeaveTheProgramRunning)
{
    // Ctrl+Break is tried both on the desktop and inside the open dialog. A program ended by
    // either key would fail to produce the later dumps.
    int code = run.run(std::string(TO_DESKTOP) + "key Ctrl+Break\nidle\nkey Ctrl+C\nidle\nwait 1\nidle\ndump after.txt\n" +
                           OPEN_DOCS + "key Ctrl+Break\nidle\ndump dialog.txt\nkey Esc\nidle\nkey Alt+X\n",
                       "", mount());
    ASSERT_EQ(code, 0) << run.errors();
    run.expect_dump("after.txt", "desktop.txt");
    EXPECT_EQ(first_column("dialog.txt"),
              (std::vector<std::string>{"A.TXT", "B.TXT", "README.TXT", "OLD\\", "SUB\\", "..\\"}));
}

TEST_F(FileDialogScenario, APatternOrAFolderOnTheCommandLineOpensTheDialogOnIt)
{
    // No F3 here: the arguments open the dialogs, and Esc on the first lets the second appear. Tab
    // moves from the name line to the list, and Down reaches S2.PAS. The single quotes keep a
    // shell from expanding the pattern.
    int code = run.run(std::string(TO_DESKTOP) + "dump pattern.txt\nkey Esc\nidle\nwait 1\nidle\ndump folder.txt\n" +
                           "key Tab\nidle\nkey Down\nidle\nkey Enter\nidle\nwait 1\nidle\ndump viewer.txt\nkey Alt+X\n",
                       "", "'TREE/DOCS/*.PAS' TREE/DOCS/SUB/");
    ASSERT_EQ(code, 0) << run.errors();
    // The arguments are taken in turn, each dialog run before the next.
    EXPECT_EQ(name_line("pattern.txt"), "C:\\TREE\\DOCS\\*.PAS");
    // DOCS itself has no .PAS file, so just the folders and the way up remain.
    EXPECT_EQ(first_column("pattern.txt"), (std::vector<std::string>{"OLD\\", "SUB\\", "..\\"}));
    EXPECT_EQ(inside("pattern.txt", PANE_ROW).substr(0, 19), " C:\\TREE\\DOCS\\*.PAS");
    EXPECT_EQ(name_line("folder.txt"), "C:\\TREE\\DOCS\\SUB\\*.*");
    EXPECT_EQ(first_column("folder.txt"), (std::vector<std::string>{"S1.TXT", "S2.PAS", "..\\"}));
    EXPECT_NE(row("viewer.txt", 1).find(" C:\\TREE\\DOCS\\SUB\\S2.PAS "), std::string::npos) << row("viewer.txt", 1);
}

TEST_F(FileDialogScenario, TheDialogInEgaMode)
{
    int code = run.run(std::string(TO_DESKTOP) + OPEN_DOCS + "dump ega.txt\nscreenshot ega.png\nkey Esc\nidle\nkey Alt+X\n",
                       "", mount() + " --adapter=ega");
    ASSERT_EQ(code, 0) << run.errors();
    run.expect_dump("ega.txt", "file_dialog_ega.txt");
    ASSERT_EQ(run.text_rows("ega.txt").size(), 25u);
}

TEST_F(FileDialogScenario, TwoThousandFilesListAndScroll)
{
    fs::create_directories(run.path("BIG"));
    for (int i = 1; i <= 2000; ++i) {
        char name[16];
        // Four digits with leading zeros make the order of names the order of numbers, which the
        // checks below count on. The longest name takes 13 characters and its terminator, within
        // the 16 of the buffer.
        std::snprintf(name, sizeof name, "BIG/F%04d.TXT", i);
        run.write(name, "");
    }
    std::string script = std::string(TO_DESKTOP) + "key F3\nidle\ntype \"e:\\\\\"\nkey Enter\nidle\ndump top.txt\n";
    // Sixty pages of 16 entries move the focus on by 960, from F0001 to F0961.
    for (int i = 0; i < 60; ++i)
        script += "key PgDn\nidle\n";
    script += "dump paged.txt\ntype \"f1\"\nidle\ndump f1.txt\nkey Ctrl+PgDn\nidle\ndump end.txt\nkey Esc\nidle\nkey Alt+X\n";
    int code = run.run(script, "", "--mount=E:" + run.path("BIG"));
    ASSERT_EQ(code, 0) << run.errors();
    EXPECT_EQ(first_column("top.txt").front(), "F0001.TXT");
    // Index 19 is screen column 35. The first column holds eight rows, so the second starts with
    // the ninth file.
    EXPECT_EQ(inside("top.txt", LIST_ROW).substr(19, 9), "F0009.TXT") << "the second column";
    // Each page is the 16 entries of both columns.
    EXPECT_EQ(name_line("paged.txt"), "F0961.TXT");
    // The first name starting with F1 is F1000, as all those before it start with F0.
    EXPECT_EQ(name_line("f1.txt"), "F1000.TXT");
    EXPECT_EQ(name_line("end.txt"), "F2000.TXT");
    EXPECT_EQ(inside("end.txt", PANE_ROW + 1).substr(0, 14), " F2000.TXT    ");
}

} // namespace
} // namespace scenario
