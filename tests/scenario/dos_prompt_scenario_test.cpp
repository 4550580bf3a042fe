// The demo's DOS shell on the headless host: the PC's own prompt on its
// text screen after "Type EXIT to return...", a mounted folder listed with
// its long host names as 8.3 aliases, cd, type, copy and del on the host's
// files, a bad command, exit in lower case and the desktop drawn again; a
// drive that is not there, the empty diskette drive answered Fail, and
// lines thrown away with Ctrl+Break and Ctrl+C.
#include <gtest/gtest.h>
#include <utime.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/scenario/scenario_run.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

// Gets past the banner, waits, then opens the File menu and picks "d", so whatever a test appends
// is typed at the shell's first prompt.
constexpr const char* TO_PROMPT = "key Enter\nidle\nwait 1\nidle\nkey Alt+F\nkey d\nidle\n";

// Makes the script lines that enter one command. The text goes between quotes, so a backslash or
// quote in it needs a backslash before it: cd \sub becomes type "cd \\sub". Without that a quote
// would end the text early.
std::string typed(const std::string& line)
{
    std::string escaped;
    for (char c : line) {
        if (c == '\\' || c == '"')
            escaped += '\\';
        escaped += c;
    }
    return "type \"" + escaped + "\"\nkey Enter\nidle\n";
}

class DosPromptScenario : public ::testing::Test {
protected:
    // The times are set in a second pass, once everything exists: writing NOTE.TXT into SUB
    // updates the folder's own modification time, which would undo a date given to SUB earlier.
    DosPromptScenario()
    {
        fs::create_directories(tree() / "SUB");
        run.write("TREE/Quarterly Report 1991.txt", "Sales were up.\r\n");
        run.write("TREE/SUB/NOTE.TXT", "a note\r\nof two lines\r\n");
        for (const char* name : {"Quarterly Report 1991.txt", "SUB", "SUB/NOTE.TXT"})
            set_time(tree() / name);
    }

    // A separate void function because ASSERT_EQ returns from its caller and so can't stand in a
    // constructor. A failure ends this call alone; the loop goes on to the next name.
    static void set_time(const fs::path& p)
    {
        std::tm tm{};
        // tm counts years from 1900 and months from 0, so 91 and 5 mean June 1991; with 17:45 the
        // listings show "06-30-91  5:45p". The -1 below leaves daylight saving to mktime, which
        // reads the fields as local time.
        tm.tm_year = 91;
        tm.tm_mon = 5;
        tm.tm_mday = 30;
        tm.tm_hour = 17;
        tm.tm_min = 45;
        tm.tm_isdst = -1;
        const std::time_t when = std::mktime(&tm);
        utimbuf times{when, when};
        ASSERT_EQ(utime(p.c_str(), &times), 0) << p;
    }

    fs::path tree() const { return fs::path(run.dir()) / "TREE"; }
    std::string mount() const { return "--mount=D:" + tree().string(); }

    // The dump's rows with their trailing blanks cut.
    std::vector<std::string> rows(const std::string& dump) const
    {
        std::vector<std::string> out = run.text_rows(dump);
        for (std::string& row : out)
            row.erase(row.find_last_not_of(' ') + 1);
        return out;
    }
    // The whole trimmed row must match, leading blanks included; part of a row is not enough.
    bool shows(const std::string& dump, const std::string& row) const
    {
        std::vector<std::string> all = rows(dump);
        return std::find(all.begin(), all.end(), row) != all.end();
    }

    CodemoRun run;
};

TEST_F(DosPromptScenario, ThePromptListsCopiesDeletesAndExitsBackToTheDesktop)
{
    // The commands build on each other: "d:" and "cd sub" hold for all that follow, which is why
    // later prompts read D:\SUB>, and the copy has to be made before it can be deleted.
    int code = run.run(std::string(TO_PROMPT) + "dump prompt.txt\n" + typed("d:") + typed("dir") +
                           "dump dir.txt\nscreenshot dir.png\n" + typed("cd sub") + typed("type note.txt") +
                           "dump type.txt\n" + typed("copy note.txt copy.txt") + typed("dir") + "dump copied.txt\n" +
                           typed("del copy.txt") + typed("dir /w") + "dump deleted.txt\n" + typed("frob") +
                           "dump bad.txt\n" + typed("exit") + "dump banner.txt\nkey Enter\nidle\nwait 1\nidle\n" +
                           "dump back.txt\nkey Alt+X\n",
                       "", mount());
    ASSERT_EQ(code, 0) << run.errors();

    std::vector<std::string> prompt = rows("prompt.txt");
    ASSERT_EQ(prompt.size(), 25u) << "the PC's 80 x 25 text screen";
    EXPECT_EQ(std::vector<std::string>(prompt.begin(), prompt.begin() + 4),
              (std::vector<std::string>{"Type EXIT to return...", "", "C:\\>", ""}));

    std::vector<std::string> dir = rows("dir.txt");
    EXPECT_EQ(dir[2], "C:\\>d:");
    std::vector<std::string> listing(dir.begin() + 3, dir.begin() + 12);
    EXPECT_EQ(listing[0], "D:\\>dir") << "a drive change says nothing";
    EXPECT_EQ(listing[2], " Volume in drive D has no label");
    EXPECT_EQ(listing[3], " Directory of D:\\");
    std::vector<std::string> entries = {listing[5], listing[6]};
    // Sorted because the host's folder order isn't fixed.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"QUARTE~1 TXT            16 06-30-91  5:45p",
                                                 "SUB            <DIR>       06-30-91  5:45p"}));
    // SUB counts as a file but adds no bytes; the 16 are "Sales were up." (14) with its CR and LF.
    EXPECT_EQ(listing[7], "        2 file(s)             16 bytes");
    EXPECT_NE(listing[8].find(" bytes free"), std::string::npos) << listing[8];

    EXPECT_TRUE(shows("type.txt", "D:\\SUB>type note.txt"));
    EXPECT_TRUE(shows("type.txt", "a note"));
    EXPECT_TRUE(shows("type.txt", "of two lines"));
    EXPECT_TRUE(shows("copied.txt", "        1 file(s) copied"));
    // The copy has the source's 22 bytes (8 + 14) and also its date, not the time of copying.
    EXPECT_TRUE(shows("copied.txt", "COPY     TXT            22 06-30-91  5:45p"));
    EXPECT_TRUE(shows("deleted.txt", "D:\\SUB>dir /w"));
    // With COPY.TXT still there this would read 4 files and 44 bytes.
    EXPECT_TRUE(shows("deleted.txt", "        3 file(s)             22 bytes")) << "., .. and NOTE.TXT";
    EXPECT_FALSE(fs::exists(tree() / "SUB" / "COPY.TXT"));
    EXPECT_EQ(run.read("TREE/SUB/NOTE.TXT"), "a note\r\nof two lines\r\n");

    std::vector<std::string> bad = rows("bad.txt");
    auto at = std::find(bad.begin(), bad.end(), "D:\\SUB>frob");
    ASSERT_NE(at, bad.end());
    EXPECT_EQ(*(at + 1), "Bad command or file name");

    run.expect_dump("banner.txt", "banner.txt");
    run.expect_dump("back.txt", "desktop.txt");
}

TEST_F(DosPromptScenario, ADriveThatIsNotThereAndAnEmptyDisketteAnsweredFail)
{
    // "f" answers the question without Enter. The two echo lines use a bare type command, since
    // typed() would add Enter and run them. EXIT then works only if nothing of them is left on the
    // line.
    int code = run.run(std::string(TO_PROMPT) + typed("q:") + typed("dir a:") + "dump asked.txt\nkey f\nidle\n" +
                           "dump failed.txt\ntype \"echo never\"\nkey Break\nidle\ntype \"echo not either\"\n" +
                           "key Ctrl+C\nidle\ndump broken.txt\n" + typed("EXIT") +
                           "key Enter\nidle\nwait 1\nidle\ndump back.txt\nkey Alt+X\n");
    ASSERT_EQ(code, 0) << run.errors();
    std::vector<std::string> asked = rows("asked.txt");
    EXPECT_EQ(std::vector<std::string>(asked.begin(), asked.begin() + 9),
              (std::vector<std::string>{"Type EXIT to return...", "", "C:\\>q:", "Invalid drive specified", "",
                                        "C:\\>dir a:", "", "Not ready reading drive A", "Abort, Retry, Fail?"}));
    std::vector<std::string> failed = rows("failed.txt");
    EXPECT_EQ(std::vector<std::string>(failed.begin() + 8, failed.begin() + 11),
              (std::vector<std::string>{"Abort, Retry, Fail?f", "", "C:\\>"}));
    // Row 10 is the prompt that ended failed.txt. Had either echo run, its output would stand
    // between these rows.
    std::vector<std::string> broken = rows("broken.txt");
    EXPECT_EQ(std::vector<std::string>(broken.begin() + 10, broken.begin() + 13),
              (std::vector<std::string>{"C:\\>echo never^C", "C:\\>echo not either^C", "C:\\>"}))
        << "Ctrl+Break and Ctrl+C throw the line away";
    run.expect_dump("back.txt", "desktop.txt");
}

} // namespace
} // namespace scenario
