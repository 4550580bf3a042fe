// The file viewer as a person meets it on the headless host: files named on
// the command line, each in its numbered window; files of every shape read
// back from the screen; the message for a file that is not there; the
// viewers tiled and cascaded, zoomed, cycled, closed, moved and resized
// with keys and the mouse, their bars going with them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/scenario/scenario_run.h"

namespace scenario {
namespace {

constexpr const char* TO_DESKTOP = "key Enter\nidle\nwait 1\nidle\n";
constexpr const char* TILE = "key Alt+W\nidle\nkey t\nidle\n";
constexpr const char* CASCADE = "key Alt+W\nidle\nkey a\nidle\n";

// A dump row as one code point per cell.
std::u32string cells_of(const std::string& row)
{
    std::u32string cells;
    for (size_t i = 0; i < row.size();) {
        const auto byte = static_cast<unsigned char>(row[i]);
        const int extra = byte < 0x80 ? 0 : byte < 0xE0 ? 1 : byte < 0xF0 ? 2 : 3;
        char32_t c = extra == 0 ? byte : byte & (0x3F >> extra);
        for (int k = 1; k <= extra && i + static_cast<size_t>(k) < row.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(row[i + static_cast<size_t>(k)]) & 0x3F);
        cells.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return cells;
}

class Screen {
public:
    Screen(const CodemoRun& run, const std::string& dump)
    {
        for (const std::string& row : run.text_rows(dump))
            rows_.push_back(cells_of(row));
    }

    char32_t at(int x, int y) const
    {
        if (y < 0 || static_cast<size_t>(y) >= rows_.size() || x < 0 || static_cast<size_t>(x) >= rows_[size_t(y)].size())
            return 0;
        return rows_[size_t(y)][size_t(x)];
    }

    // The screen rectangle of the window whose frame holds `title`, from
    // its four corners; all zero when its title is not in sight.
    struct Frame {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool operator==(const Frame&) const = default;
    };
    Frame frame_of(const std::string& title) const
    {
        const std::u32string wanted = cells_of(" " + title + " ");
        for (size_t y = 0; y < rows_.size(); ++y) {
            size_t x = rows_[y].find(wanted);
            if (x == std::u32string::npos)
                continue;
            Frame f;
            f.top = static_cast<int>(y);
            f.left = static_cast<int>(x);
            while (f.left > 0 && !is_corner(at(f.left, f.top), U"╔┌"))
                --f.left;
            f.right = static_cast<int>(x + wanted.size());
            while (f.right < 79 && !is_corner(at(f.right, f.top), U"╗┐"))
                ++f.right;
            f.bottom = f.top + 1;
            while (f.bottom < 29 && !is_corner(at(f.left, f.bottom), U"╚└"))
                ++f.bottom;
            return f;
        }
        return {};
    }

private:
    static bool is_corner(char32_t c, std::u32string_view corners) { return corners.find(c) != std::u32string_view::npos; }
    std::vector<std::u32string> rows_;
};

void PrintTo(const Screen::Frame& f, std::ostream* os)
{
    *os << "(" << f.left << ", " << f.top << ")-(" << f.right << ", " << f.bottom << ")";
}

std::string files_named(int n)
{
    std::string args;
    for (int i = 0; i < n; ++i)
        args += std::string(" ") + static_cast<char>('A' + i) + ".TXT";
    return args;
}

void write_files(const CodemoRun& run, int n)
{
    for (int i = 0; i < n; ++i)
        run.write(std::string(1, static_cast<char>('A' + i)) + ".TXT",
                  std::string("This is file ") + static_cast<char>('A' + i) + "\r\nits second line\r\n");
}

// ---- opening ---------------------------------------------------------------------

TEST(ViewerScenario, AFileOnTheCommandLineOpensInWindowOneWithEveryByteAsItsGlyph)
{
    CodemoRun run;
    run.write("A.TXT", "First line\r\n\tA tab, a \x01 and a \x1A kept\r\n\r\nLast line without a break");
    int code = run.run(std::string(TO_DESKTOP) + "dump one.txt\nscreenshot one.png\nkey Alt+X\n", "", "A.TXT");
    ASSERT_EQ(code, 0) << run.errors();
    run.expect_dump("one.txt", "viewer_one.txt");
    std::vector<std::string> rows = run.text_rows("one.txt");
    ASSERT_GE(rows.size(), 6u);
    EXPECT_NE(rows[1].find(" C:\\A.TXT "), std::string::npos) << rows[1];
    EXPECT_NE(rows[1].find("1\u2550[\u2195]"), std::string::npos) << "window 1: " << rows[1];
    EXPECT_EQ(rows[2].find("\u2551First line "), 0u) << rows[2];
    EXPECT_EQ(rows[3].find("\u2551\u25CBA tab, a \u263A and a \u2192 kept "), 0u) << rows[3];
    EXPECT_EQ(rows[4].find("\u2551    "), 0u) << rows[4];
    EXPECT_EQ(rows[5].find("\u2551Last line without a break "), 0u) << rows[5];
}

TEST(ViewerScenario, TwoFilesOpenAsWindowsOneAndTwoAndClosingOneLeavesTheOther)
{
    CodemoRun run;
    write_files(run, 2);
    int code = run.run(std::string(TO_DESKTOP) + "dump two.txt\nkey Alt+F3\nidle\nwait 1\nidle\ndump closed.txt\nkey Alt+X\n",
                       "", files_named(2));
    ASSERT_EQ(code, 0) << run.errors();
    std::vector<std::string> two = run.text_rows("two.txt");
    // B opened last, in front, over the whole desktop.
    EXPECT_NE(two[1].find(" C:\\B.TXT "), std::string::npos) << two[1];
    EXPECT_NE(two[1].find("2\u2550[\u2195]"), std::string::npos) << two[1];
    EXPECT_EQ(two[2].find("\u2551This is file B "), 0u) << two[2];
    std::vector<std::string> closed = run.text_rows("closed.txt");
    EXPECT_NE(closed[1].find(" C:\\A.TXT "), std::string::npos) << closed[1];
    EXPECT_NE(closed[1].find("1\u2550[\u2195]"), std::string::npos) << closed[1];
    EXPECT_EQ(closed[2].find("\u2551This is file A "), 0u) << closed[2];
}

TEST(ViewerScenario, AnEmptyFileShowsBlankRows)
{
    CodemoRun run;
    run.write("EMPTY.TXT", "");
    int code = run.run(std::string(TO_DESKTOP) + "dump empty.txt\nkey Alt+X\n", "", "EMPTY.TXT");
    ASSERT_EQ(code, 0) << run.errors();
    run.expect_dump("empty.txt", "viewer_empty.txt");
    std::vector<std::string> rows = run.text_rows("empty.txt");
    const std::u32string blank = U"\u2551" + std::u32string(78, U' ');
    for (size_t y = 2; y < 28; ++y)
        EXPECT_EQ(cells_of(rows[y]).substr(0, 79), blank) << "row " << y;
}

TEST(ViewerScenario, ALongLineScrollsRightToItsLastKeptCharacter)
{
    // Digits count the columns; characters 251 to 255 are "VWXYZ" and
    // those after them, which the viewer drops, are "#".
    std::string line;
    for (int i = 0; i < 250; ++i)
        line += static_cast<char>('0' + i % 10);
    line += "VWXYZ" + std::string(45, '#');
    CodemoRun run;
    run.write("LONG.TXT", "short\r\n" + line + "\r\n");
    int code = run.run(std::string(TO_DESKTOP) + "key End\nidle\ndump end.txt\nscreenshot end.png\n"
                       "key Home\nidle\ndump home.txt\nkey Alt+X\n", "", "LONG.TXT");
    ASSERT_EQ(code, 0) << run.errors();
    run.expect_dump("end.txt", "viewer_long_end.txt");
    std::vector<std::string> end = run.text_rows("end.txt");
    // 78 columns show characters 178 to 255; the short line is past its end.
    EXPECT_EQ(cells_of(end[2]).substr(0, 79), U"\u2551" + std::u32string(78, U' ')) << end[2];
    std::string shown;
    for (int i = 177; i < 250; ++i)
        shown += static_cast<char>('0' + i % 10);
    EXPECT_EQ(end[3], "\u2551" + shown + "VWXYZ\u2593") << end[3];
    std::vector<std::string> home = run.text_rows("home.txt");
    EXPECT_EQ(home[3].find("\u2551" + line.substr(0, 78)), 0u) << home[3];
}

TEST(ViewerScenario, AProgramFileIsShownWithoutHarm)
{
    // The program with its debugging data is larger than the PC's memory:
    // the viewer says so, then shows what it could read.
    CodemoRun run;
    std::filesystem::copy_file(CODEMO_PATH, run.path("PROGRAM.BIN"));
    int code = run.run("key Enter\nidle\ndump message.txt\nkey Enter\nidle\nwait 1\nidle\n"
                       "key PgDn\nidle\nscreenshot binary.png\ndump binary.txt\n"
                       "key Alt+F3\nidle\nwait 1\nidle\ndump closed.txt\nkey Alt+X\n",
                       "", "PROGRAM.BIN");
    ASSERT_EQ(code, 0) << run.errors();
    std::string message;
    for (const std::string& row : run.text_rows("message.txt"))
        message += row;
    EXPECT_NE(message.find("Not enough memory to show more than"), std::string::npos) << message;
    EXPECT_NE(message.find("lines of file C:\\PROGRAM.BIN."), std::string::npos) << message;
    std::vector<std::string> rows = run.text_rows("binary.txt");
    ASSERT_GE(rows.size(), 2u);
    EXPECT_NE(rows[1].find(" C:\\PROGRAM.BIN "), std::string::npos) << rows[1];
    run.expect_dump("closed.txt", "desktop.txt");
}

TEST(ViewerScenario, AMissingFileIsReportedAndOpensNothing)
{
    CodemoRun run;
    int code = run.run(std::string("key Enter\nidle\ndump message.txt\nkey Enter\nidle\nwait 1\nidle\n"
                                   "dump after.txt\nkey Alt+X\n"), "", "NOPE.TXT");
    ASSERT_EQ(code, 0) << run.errors();
    run.expect_dump("message.txt", "viewer_missing.txt");
    bool said = false;
    for (const std::string& row : run.text_rows("message.txt"))
        said = said || row.find("Cannot open file C:\\NOPE.TXT.") != std::string::npos;
    EXPECT_TRUE(said);
    run.expect_dump("after.txt", "desktop.txt");
}

// The host's folder is Notes; the user writes notes/. The file opens, as
// DOS finds names whatever their case, and a file in a folder that is not
// there at all is reported by the whole name asked for, not as a file of
// the same name in the current folder (which exists here).
TEST(ViewerScenario, CommandLineFoldersAreFoundWhateverTheirCaseAndReportedWhole)
{
    CodemoRun run;
    std::filesystem::create_directory(run.path("Notes"));
    run.write("Notes/todo.txt", "in the folder\r\n");
    run.write("TODO.TXT", "in the current folder\r\n");
    int code = run.run(std::string("key Enter\nidle\ndump message.txt\nkey Enter\nidle\nwait 1\nidle\n"
                                   "dump after.txt\nkey Alt+X\n"),
                       "", "notes/todo.txt gone/todo.txt");
    ASSERT_EQ(code, 0) << run.errors();
    bool said = false;
    for (const std::string& row : run.text_rows("message.txt"))
        said = said || row.find("Cannot open file C:\\GONE\\TODO.TXT.") != std::string::npos;
    EXPECT_TRUE(said);
    std::vector<std::string> rows = run.text_rows("after.txt");
    ASSERT_GE(rows.size(), 3u);
    EXPECT_NE(rows[1].find(" C:\\NOTES\\TODO.TXT "), std::string::npos) << rows[1];
    EXPECT_EQ(rows[2].find("\u2551in the folder "), 0u) << rows[2];
}

// ---- arranging -----------------------------------------------------------------

using Frame = Screen::Frame;

TEST(ViewerScenario, TileAndCascadeOfThreeViewers)
{
    CodemoRun run;
    write_files(run, 3);
    int code = run.run(std::string(TO_DESKTOP) + TILE + "dump tile3.txt\nscreenshot tile3.png\n" + CASCADE +
                       "dump cascade3.txt\nscreenshot cascade3.png\nkey Alt+X\n", "", files_named(3));
    ASSERT_EQ(code, 0) << run.errors();
    run.expect_dump("tile3.txt", "viewer_tile3.txt");
    run.expect_dump("cascade3.txt", "viewer_cascade3.txt");

    // One column of three over desktop rows 0-28 (screen rows 1-29): the
    // backmost (A) on top, the frontmost (C) at the bottom.
    Screen tile(run, "tile3.txt");
    EXPECT_EQ(tile.frame_of("C:\\A.TXT"), (Frame{0, 1, 79, 9}));
    EXPECT_EQ(tile.frame_of("C:\\B.TXT"), (Frame{0, 10, 79, 18}));
    EXPECT_EQ(tile.frame_of("C:\\C.TXT"), (Frame{0, 19, 79, 28}));

    // The frontmost one step in per window; all share the bottom right.
    Screen cascade(run, "cascade3.txt");
    EXPECT_EQ(cascade.frame_of("C:\\C.TXT"), (Frame{2, 3, 79, 28}));
    EXPECT_EQ(cascade.at(1, 2), U'┌') << "B's corner";
    EXPECT_EQ(cascade.at(0, 1), U'┌') << "A's corner";
    EXPECT_EQ(cascade.at(79, 1), U'┐');
    EXPECT_EQ(cascade.at(79, 2), U'┐');
}

TEST(ViewerScenario, TileAndCascadeOfFiveViewers)
{
    CodemoRun run;
    write_files(run, 5);
    int code = run.run(std::string(TO_DESKTOP) + TILE + "dump tile5.txt\nscreenshot tile5.png\n" + CASCADE +
                       "dump cascade5.txt\nkey Alt+X\n", "", files_named(5));
    ASSERT_EQ(code, 0) << run.errors();
    run.expect_dump("tile5.txt", "viewer_tile5.txt");
    run.expect_dump("cascade5.txt", "viewer_cascade5.txt");

    // Two columns: A and B on the left in halves, C, D and E on the right in thirds.
    Screen tile(run, "tile5.txt");
    EXPECT_EQ(tile.frame_of("C:\\A.TXT"), (Frame{0, 1, 39, 14}));
    EXPECT_EQ(tile.frame_of("C:\\B.TXT"), (Frame{0, 15, 39, 28}));
    EXPECT_EQ(tile.frame_of("C:\\C.TXT"), (Frame{40, 1, 79, 9}));
    EXPECT_EQ(tile.frame_of("C:\\D.TXT"), (Frame{40, 10, 79, 18}));
    EXPECT_EQ(tile.frame_of("C:\\E.TXT"), (Frame{40, 19, 79, 28}));

    Screen cascade(run, "cascade5.txt");
    EXPECT_EQ(cascade.frame_of("C:\\E.TXT"), (Frame{4, 5, 79, 28}));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(cascade.at(k, k + 1), U'┌') << "corner of window " << k;
}

// The bars of the window in `f` where the frame puts them: the vertical one
// on the right between the corners, the horizontal one on the bottom two
// cells in from each end.
void expect_bars_on(const Screen& screen, const Frame& f, const std::string& when)
{
    EXPECT_EQ(screen.at(f.right, f.top + 1), U'▲') << when;
    EXPECT_EQ(screen.at(f.right, f.bottom - 1), U'▼') << when;
    EXPECT_EQ(screen.at(f.left + 2, f.bottom), U'◄') << when;
    EXPECT_EQ(screen.at(f.right - 2, f.bottom), U'►') << when;
}

TEST(ViewerScenario, ZoomNextCloseAndResizeMoveAViewerWithKeysAndTheMouse)
{
    CodemoRun run;
    write_files(run, 3);
    const std::string script = std::string(TO_DESKTOP) + TILE +
                               "key F5\nidle\ndump zoomed.txt\n"
                               "key F5\nidle\ndump unzoomed.txt\n"
                               "key F6\nidle\ndump next.txt\n"
                               // Ten columns narrower, then three to the right.
                               "key Ctrl+F5\nidle\n"
                               "key Shift+Left Shift+Left Shift+Left Shift+Left Shift+Left\n"
                               "key Shift+Left Shift+Left Shift+Left Shift+Left Shift+Left\n"
                               "key Right Right Right Enter\nidle\ndump keys.txt\n"
                               // By the title four rows down, then by the corner.
                               "drag 30 1 30 5\nidle\ndump moved.txt\n"
                               "drag 72 13 60 20\nidle\ndump resized.txt\nscreenshot resized.png\n"
                               // The zoom icon, then the close icon, then Alt+F3.
                               "click 57 5\nidle\ndump clicked_zoom.txt\n"
                               "click 3 1\nidle\nwait 1\nidle\ndump clicked_close.txt\n"
                               "key Alt+F3\nidle\nwait 1\nidle\ndump last.txt\nkey Alt+X\n";
    int code = run.run(script, "", files_named(3));
    ASSERT_EQ(code, 0) << run.errors();
    run.expect_dump("keys.txt", "viewer_keys.txt");
    run.expect_dump("resized.txt", "viewer_resized.txt");

    const Frame whole{0, 1, 79, 28};
    Screen zoomed(run, "zoomed.txt");
    EXPECT_EQ(zoomed.frame_of("C:\\C.TXT"), whole);
    expect_bars_on(zoomed, whole, "zoomed");
    EXPECT_EQ(zoomed.at(76, 1), U'↕') << "the icon of a zoomed window";

    Screen unzoomed(run, "unzoomed.txt");
    EXPECT_EQ(unzoomed.frame_of("C:\\C.TXT"), (Frame{0, 19, 79, 28}));
    expect_bars_on(unzoomed, Frame{0, 19, 79, 28}, "back in its tile");

    // Next brings the backmost to the front: A is the active one now.
    Screen next(run, "next.txt");
    EXPECT_EQ(next.at(0, 1), U'╔');
    EXPECT_EQ(next.at(0, 19), U'┌');
    expect_bars_on(next, Frame{0, 1, 79, 9}, "next");

    Screen keys(run, "keys.txt");
    EXPECT_EQ(keys.frame_of("C:\\A.TXT"), (Frame{3, 1, 72, 9}));
    expect_bars_on(keys, Frame{3, 1, 72, 9}, "keys");

    Screen moved(run, "moved.txt");
    EXPECT_EQ(moved.frame_of("C:\\A.TXT"), (Frame{3, 5, 72, 13}));
    expect_bars_on(moved, Frame{3, 5, 72, 13}, "moved");

    Screen resized(run, "resized.txt");
    EXPECT_EQ(resized.frame_of("C:\\A.TXT"), (Frame{3, 5, 60, 20}));
    expect_bars_on(resized, Frame{3, 5, 60, 20}, "resized");

    Screen clicked_zoom(run, "clicked_zoom.txt");
    EXPECT_EQ(clicked_zoom.frame_of("C:\\A.TXT"), whole);
    expect_bars_on(clicked_zoom, whole, "zoomed by the mouse");

    // A is gone; C, in front of B, is the active one.
    Screen clicked_close(run, "clicked_close.txt");
    EXPECT_EQ(clicked_close.frame_of("C:\\A.TXT"), Frame{});
    EXPECT_EQ(clicked_close.frame_of("C:\\C.TXT"), (Frame{0, 19, 79, 28}));
    EXPECT_EQ(clicked_close.at(0, 19), U'╔');

    Screen last(run, "last.txt");
    EXPECT_EQ(last.frame_of("C:\\C.TXT"), Frame{});
    EXPECT_EQ(last.frame_of("C:\\B.TXT"), (Frame{0, 10, 79, 18}));
    EXPECT_EQ(last.at(0, 10), U'╔');
}

} // namespace
} // namespace scenario
