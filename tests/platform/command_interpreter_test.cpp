// The PC's command interpreter at its prompt: listings, directories,
// files, the environment, line editing, breaks, critical errors on the
// empty diskette drives, the built-in drive, and that nothing outside a
// mounted folder can be reached from it.
#include <sys/stat.h>

#include <algorithm>

#include "platform/command/path_text.h"
#include "platform/dos_errors.h"
#include "platform/dos_program.h"
#include "platform/interrupts.h"
#include "tests/platform/command_fixture.h"

namespace command_test {
namespace {

using Rows = std::vector<std::string>;

// The listing's entries in name order: the directory gives them in its own.
Rows sorted(Rows rows)
{
    // The rows come in by value, so sorting leaves the caller's screen order as it was.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// "      1,234,567 bytes free", whatever the host's disk holds.
bool is_free_space_line(const std::string& row)
{
    const std::string tail = " bytes free";
    // The length test must come first: the tail is 11 characters long, and for a shorter row the
    // start position handed to compare would wrap round. A row passes with 22 characters or more,
    // which leaves at least 11 in front of the tail.
    if (row.size() <= tail.size() + 10 || row.compare(row.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    std::string number = row.substr(0, row.size() - tail.size());
    size_t start = number.find_first_not_of(' ');
    // The number must stand right-aligned behind ten or more blanks and hold digits and commas
    // alone from its first character on, without a leading comma.
    return start >= 10 && number.find_first_not_of("0123456789,", start) == std::string::npos &&
           number[start] != ',';
}

TEST_F(CommandTest, DirListsAMountedFolderWithShortNamesSizesAndDates)
{
    write_file("NOTES.TXT", "hello world");
    write_file("a long file name.txt", "hello from a long name\n", 4);
    fs::create_directories(c_drive() / "SUB");
    // The folder's own time is set last, because creating anything inside it afterwards would move
    // that time to the present.
    set_time(c_drive() / "SUB", 5);

    Rows rows = session("dir\r");
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[0], "") << "the line that ran the interpreter ends first";
    EXPECT_EQ(rows[1], "");
    EXPECT_EQ(rows[2], "C:\\>dir");
    Rows out = said(rows, "dir");
    ASSERT_EQ(out.size(), 9u);
    EXPECT_EQ(out[0], "");
    EXPECT_EQ(out[1], " Volume in drive C has no label");
    EXPECT_EQ(out[2], " Directory of C:\\");
    EXPECT_EQ(out[3], "");
    // Both times come out as 12:05p because set_time puts each entry at five past noon. The long
    // name is listed under its short form, ALONGF~1.
    EXPECT_EQ(sorted({out[4], out[5], out[6]}), (Rows{
        "ALONGF~1 TXT            23 02-04-91 12:05p",
        "NOTES    TXT            11 02-03-91 12:05p",
        "SUB            <DIR>       02-05-91 12:05p",
    }));
    // The folder counts as one of the three files but adds no bytes: 11 for NOTES.TXT and 23 for
    // the long name make 34.
    EXPECT_EQ(out[7], "        3 file(s)             34 bytes");
    EXPECT_TRUE(is_free_space_line(out[8])) << out[8];
    EXPECT_EQ(rows.back(), "C:\\>exit");
}

TEST_F(CommandTest, DirTakesPatternsFoldersAndTheWideForm)
{
    write_file("A.TXT", "a");
    write_file("B.DOC", "bb");
    write_file("SUB/C.TXT", "ccc");
    // Each said_alone powers on a new PC, but the host folder stays, so files written between the
    // calls add to what is already there. Four heading rows come first in the answer, so entries
    // start at index 4.
    Rows txt = said_alone("dir *.txt");
    ASSERT_GE(txt.size(), 6u);
    EXPECT_EQ(txt[4], "A        TXT             1 02-03-91 12:05p");
    EXPECT_EQ(txt[5], "        1 file(s)              1 bytes");

    Rows wide = said_alone("dir sub /w");
    ASSERT_GE(wide.size(), 6u);
    EXPECT_EQ(wide[2], " Directory of C:\\SUB");
    // A wide column is 16 characters, so "[.]" is followed by 13 blanks and "[..]" by 12. Both
    // count as files in the total below, though only C.TXT has bytes.
    EXPECT_EQ(wide[4], "[.]             [..]            C.TXT");
    EXPECT_EQ(wide[5], "        3 file(s)              3 bytes");

    // Five to a row; a full row does not leave an empty one after it.
    for (int i = 1; i <= 6; ++i)
        write_file("WIDE/W" + std::to_string(i) + ".TXT", "w");
    Rows five = said_alone("dir wide /w");
    ASSERT_GE(five.size(), 7u);
    // Six files and the two dot entries make eight, five in the first row and three in the second.
    // The last name in a row has its padding cut by screen(), so the rows are four full columns
    // plus the 6 characters of "W1.TXT", 70 in all, and two columns plus 6, which is 38.
    EXPECT_EQ(five[4].size(), 16u * 4 + 6) << five[4];
    EXPECT_EQ(five[5].size(), 16u * 2 + 6) << five[5];
    EXPECT_EQ(five[6], "        8 file(s)              6 bytes");

    // The folder itself and its parent are listed by their names alone.
    Rows sub = said_alone("dir sub");
    ASSERT_GE(sub.size(), 7u);
    // Just the first 20 columns are compared, which leaves out date and time: the test sets those
    // for the file but not for the folders.
    EXPECT_EQ(sub[4].substr(0, 20), ".              <DIR>");
    EXPECT_EQ(sub[5].substr(0, 20), "..             <DIR>");
    EXPECT_EQ(sub[6], "C        TXT             3 02-03-91 12:05p");

    // With no match the heading is still printed, but the totals and the free space are not.
    Rows none = said_alone("dir nothing.*");
    EXPECT_EQ(none, (Rows{"", " Volume in drive C has no label", " Directory of C:\\", "", "File not found"}));
}

// Each line is typed at a fresh prompt; what it says follows it.
TEST_F(CommandTest, CommandsAnswerInDosWords)
{
    // The 1A byte is the DOS end-of-file mark, where TYPE stops. The hex escape ends by itself
    // here, since the n that follows is not a hex digit.
    write_file("README.TXT", "first line\r\nsecond line\r\n\x1Anever shown");
    fs::create_directories(c_drive() / "SUB");
    struct Case {
        const char* line;
        Rows says;
    };
    // The cases share one host folder, so a line added here must not change README.TXT or SUB, on
    // which others depend. The expected rows leave out blank ones at the end, because said() drops
    // them; that is why "echo." expects nothing at all.
    const Case cases[] = {
        {"frobnicate", {"Bad command or file name"}},
        {"VeR", {"", "DOS Version 5.00"}},
        {"echo Hello,  there", {"Hello,  there"}},
        {"echo.", {}},
        {"echo", {"ECHO is on"}},
        {"type readme.txt", {"first line", "second line"}},
        {"type missing.txt", {"File not found"}},
        {"type", {"Required parameter missing"}},
        {"type *.txt", {"Invalid filename or file not found"}},
        {"type sub", {"Access denied"}},
        {"cd", {"C:\\"}},
        {"cd nowhere", {"Invalid directory"}},
        {"cd sub extra", {"Too many parameters - extra"}},
        {"dir /x", {"Invalid switch - /X"}},
        {"d:", {"Invalid drive specified"}},
        {"dir q:", {"Invalid drive specified"}},
        {"md sub", {"Unable to create directory"}},
        {"rd nowhere", {"Invalid path, not directory,", "or directory not empty"}},
        {"del missing.txt", {"File not found"}},
        {"ren missing.txt other.txt", {"Duplicate file name or file not found"}},
        {"ren readme.txt sub\\x.txt", {"Invalid parameter"}},
        {"copy missing.txt x.txt", {"File not found - MISSING.TXT", "        0 file(s) copied"}},
        {"copy readme.txt readme.txt", {"File cannot be copied onto itself", "        0 file(s) copied"}},
        {"set x", {"Syntax error"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(said_alone(c.line), c.says);
    }
}

TEST_F(CommandTest, CdMdAndRdWalkTheFolders)
{
    // The walk goes down to C:\WORK\INNER, where the first bare cd prints it, then up two levels
    // to the root, from which INNER can be removed. The later "cd\" and "cd.." are given at the
    // root already and must stay there, as the last cd shows.
    Rows rows = session("md work\rcd work\rmd inner\rcd inner\rcd\rcd ..\\..\rrd work\\inner\rcd\\\rcd..\rcd\r");
    ASSERT_GE(rows.size(), 4u);
    // The final cd is read from the end of the screen, because said() answers for the first prompt
    // row that matches, which is the cd typed inside INNER.
    EXPECT_EQ(Rows(rows.end() - 4, rows.end()), (Rows{"C:\\>cd", "C:\\", "", "C:\\>exit"}));
    EXPECT_TRUE(fs::is_directory(c_drive() / "WORK"));
    EXPECT_FALSE(fs::exists(c_drive() / "WORK" / "INNER"));
    EXPECT_EQ(said(rows, "cd"), (Rows{"C:\\WORK\\INNER"}));
    auto at = std::find(rows.begin(), rows.end(), "C:\\WORK\\INNER>cd ..\\..");
    ASSERT_NE(at, rows.end()) << "the prompt follows the current directory";
}

TEST_F(CommandTest, CopyDelAndRenWorkOnTheHostFiles)
{
    write_file("A.TXT", "alpha");
    write_file("B.TXT", "bravo");
    write_file("KEEP.DOC", "keep");
    fs::create_directories(c_drive() / "BACKUP");
    // The order matters: C.TXT is made first so that *.txt matches three files, and it is deleted
    // from the root only after its copy is in BACKUP. The plus sign in the last line does not join
    // files; the whole text is taken as one name.
    Rows rows = session("copy a.txt c.txt\rcopy *.txt backup\rren backup\\*.txt *.old\rdel c.txt\rcopy a.txt+b.txt\r");
    EXPECT_EQ(said(rows, "copy a.txt c.txt"), (Rows{"        1 file(s) copied"}));
    Rows many = said(rows, "copy *.txt backup");
    ASSERT_EQ(many.size(), 4u);
    EXPECT_EQ(sorted({many[0], many[1], many[2]}), (Rows{"A.TXT", "B.TXT", "C.TXT"}));
    EXPECT_EQ(many[3], "        3 file(s) copied");
    EXPECT_EQ(read_file("BACKUP/A.OLD"), "alpha");
    EXPECT_EQ(read_file("BACKUP/B.OLD"), "bravo");
    EXPECT_FALSE(fs::exists(c_drive() / "BACKUP" / "A.TXT"));
    EXPECT_FALSE(fs::exists(c_drive() / "C.TXT")) << "deleted";
    EXPECT_TRUE(fs::exists(c_drive() / "A.TXT"));
    EXPECT_EQ(said(rows, "copy a.txt+b.txt"), (Rows{"File not found - A.TXT+B.TXT", "        0 file(s) copied"}));

    // The times are read from the host itself. write_file dated A.TXT in 1991, so a copy stamped
    // with the current time would differ; A.OLD has been both copied and renamed by now and must
    // still agree.
    struct stat copied {};
    struct stat original {};
    ASSERT_EQ(stat((c_drive() / "BACKUP" / "A.OLD").c_str(), &copied), 0);
    ASSERT_EQ(stat((c_drive() / "A.TXT").c_str(), &original), 0);
    EXPECT_EQ(copied.st_mtime, original.st_mtime) << "a copy keeps the file's time";
}

TEST_F(CommandTest, SeveralFilesCopiedToOneNameAreJoined)
{
    write_file("ONE.TXT", "one\r\n");
    write_file("TWO.TXT", "two\r\n");
    // The target has no wildcard and is no folder, so both sources go into it and the count is of
    // files written, one. Its extension keeps it from matching the source pattern.
    Rows rows = session("copy *.txt both.all\r");
    EXPECT_EQ(said(rows, "copy *.txt both.all").back(), "        1 file(s) copied");
    std::string both = read_file("BOTH.ALL");
    // The directory's order is the host's, so either order of the two parts is right.
    EXPECT_TRUE(both == "one\r\ntwo\r\n" || both == "two\r\none\r\n") << both;
}

TEST_F(CommandTest, DelOfAWholeFolderAsksFirst)
{
    write_file("SUB/A.TXT", "a");
    write_file("SUB/B.TXT", "b");
    // The answer is a single key without Enter. Once it is taken the queue is empty, and the host
    // types exit at the next prompt.
    Rows rows = session("del sub\rn");
    EXPECT_EQ(said(rows, "del sub"), (Rows{"All files in directory will be deleted!", "Are you sure (Y/N)?n"}));
    EXPECT_TRUE(fs::exists(c_drive() / "SUB" / "A.TXT"));
    machine_.reset();
    // The host queues exit only when starved goes from 0 to 1. Without this reset the second
    // session would wait for a key until the host's limit of 1000 fails the test.
    host_.starved = 0;
    rows = session("del sub\\*.*\ry");
    EXPECT_EQ(said(rows, "del sub\\*.*").back(), "Are you sure (Y/N)?y");
    EXPECT_FALSE(fs::exists(c_drive() / "SUB" / "A.TXT"));
    EXPECT_FALSE(fs::exists(c_drive() / "SUB" / "B.TXT"));
    EXPECT_TRUE(fs::is_directory(c_drive() / "SUB"));
}

TEST_F(CommandTest, ReadOnlyFilesAreRefusedByName)
{
    write_file("LOCKED.TXT", "x");
    write_file("FREE.TXT", "y");
    // Read permission without write permission is what makes the file read-only here.
    fs::permissions(c_drive() / "LOCKED.TXT", fs::perms::owner_read | fs::perms::group_read);
    Rows rows = session("del *.txt\r");
    // The refused file does not end the command: the other match is deleted, and without a
    // message.
    EXPECT_EQ(said(rows, "del *.txt"), (Rows{"Access denied - LOCKED.TXT"}));
    EXPECT_TRUE(fs::exists(c_drive() / "LOCKED.TXT"));
    EXPECT_FALSE(fs::exists(c_drive() / "FREE.TXT"));
}

TEST_F(CommandTest, TheLineIsEditedWithBackspaceEscAndTheLastLine)
{
    // Backspace removes the x, so the line run, and the one remembered for F3 and F1, is "ver".
    host_.queue("verx");
    host_.keys.push_back(KEY_BACKSPACE);
    host_.queue("\r");
    // F3 brings the whole last line back, F1 one character of it.
    host_.keys.push_back(KEY_F3);
    // F3 only fills the line in; Enter is still needed to run it.
    host_.queue("\r");
    host_.queue("nonsense");
    // Esc drops the line without remembering it, so the two F1 keys that follow bring back "v" and
    // "e" from "ver", not the start of "nonsense". The dropped line is marked with a backslash,
    // and typing goes on in the next row, indented by the four columns of the prompt.
    host_.keys.push_back(KEY_ESC);
    host_.keys.push_back(KEY_F1);
    host_.keys.push_back(KEY_F1);
    host_.queue("r\r");
    // The keys are already queued, so nothing is added here; the host types exit after them.
    Rows rows = session("");
    Rows expected = {"", "", "C:\\>ver", "", "DOS Version 5.00", "", "C:\\>ver", "", "DOS Version 5.00", "",
                     "C:\\>nonsense\\", "    ver", "", "DOS Version 5.00", "", "C:\\>exit"};
    EXPECT_EQ(rows, expected);
}

TEST_F(CommandTest, CtrlCAndCtrlBreakThrowTheLineAway)
{
    // Neither of the first two lines gets an Enter. The break alone ends each, shows ^C and brings
    // a new prompt with no output between. The first arrives as a key code, the second as Ctrl and
    // Break pressed on the keyboard.
    host_.queue("echo one");
    host_.keys.push_back(KEY_CTRL_C);
    host_.queue("echo two");
    host_.keys.push_back(CTRL_BREAK);
    host_.queue("echo three\r");
    Rows rows = session("");
    Rows expected = {"", "", "C:\\>echo one^C", "C:\\>echo two^C", "C:\\>echo three", "three", "", "C:\\>exit"};
    EXPECT_EQ(rows, expected);
}

TEST_F(CommandTest, CtrlCAtAPageOfTheListingStopsIt)
{
    // Forty files, F10 to F49, are more than one page holds, so the listing must pause.
    for (int i = 0; i < 40; ++i)
        write_file("F" + std::to_string(10 + i) + ".TXT", "x");
    host_.queue("dir /p\r");
    // The host gives one key per wait, so this one is held back until the pause asks for it.
    host_.keys.push_back(KEY_CTRL_C);
    Rows rows = session("");
    // The first page is full; the listing stops there and the prompt comes back.
    auto pause = std::find(rows.begin(), rows.end(), "Press any key to continue . . .^C");
    ASSERT_NE(pause, rows.end());
    auto count = [&](const char* text) {
        return std::count_if(rows.begin(), rows.end(), [&](const std::string& r) { return r.find(text) != std::string::npos; });
    };
    // The totals line would be the only one with this text, so its absence shows that the listing
    // did not run on to its end.
    EXPECT_EQ(count("file(s)"), 0);
    EXPECT_EQ(count(" TXT "), 24 - 3) << "a page of 24 rows, the three of the heading among them";
    EXPECT_EQ(rows.back(), "C:\\>exit");
}

TEST_F(CommandTest, ACtrlCTypedAheadStopsAListingAtOnce)
{
    for (int i = 0; i < 40; ++i)
        write_file("F" + std::to_string(10 + i) + ".TXT", "x");
    // The PC must be running before the keys are pushed into it; session() then finds it booted
    // and does not start another. host_.queue would not do, as it hands over a key only when the
    // PC waits, and Ctrl-C could not lie ready behind Enter.
    boot();
    // Typed before the interpreter reads the line: the listing's first
    // output finds the Ctrl-C waiting behind it.
    for (uint16_t key : {uint16_t{'d'}, uint16_t{'i'}, uint16_t{'r'}, KEY_ENTER, KEY_CTRL_C})
        support::push_key_code(key);
    Rows rows = session("");
    EXPECT_EQ(rows, (Rows{"", "", "C:\\>dir^C", "", "C:\\>exit"}));
}

TEST_F(CommandTest, AnEmptyDisketteDriveAsksAbortRetryFail)
{
    // Retry asks again (there is still no diskette), Fail gives up; the
    // drive change answered Fail keeps C:, and Abort ends the command too.
    Rows rows = session("dir a:\rrfa:\rfdir b:\ra");
    Rows expected = {"",
                     "",
                     "C:\\>dir a:",
                     "",
                     "Not ready reading drive A",
                     "Abort, Retry, Fail?r",
                     "",
                     "Not ready reading drive A",
                     "Abort, Retry, Fail?f",
                     "",
                     "C:\\>a:",
                     "",
                     "Not ready reading drive A",
                     "Abort, Retry, Fail?f",
                     "C:\\>dir b:",
                     "",
                     "Not ready reading drive B",
                     "Abort, Retry, Fail?a",
                     "",
                     "C:\\>exit"};
    EXPECT_EQ(rows, expected);
}

TEST_F(CommandTest, NothingOutsideTheMountCanBeReached)
{
    // OUTSIDE lies beside the mounted folder C under the same temporary root, so it is beyond the
    // mount yet is removed by TearDown. One link leads to the folder and one straight to the file,
    // to try both ways out.
    fs::create_directories(root_ / "OUTSIDE");
    std::ofstream(root_ / "OUTSIDE" / "SECRET.TXT") << "secret";
    fs::create_directory_symlink(root_ / "OUTSIDE", c_drive() / "OUT");
    fs::create_symlink(root_ / "OUTSIDE" / "SECRET.TXT", c_drive() / "LEAK.TXT");
    write_file("INSIDE.TXT", "inside");
    Rows rows = session("cd ..\rcd\r");
    EXPECT_EQ(said(rows, "cd"), (Rows{"C:\\"})) << "the root of the mount is as high as cd goes";
    EXPECT_EQ(said_alone("cd out"), (Rows{"Invalid directory"}));
    // A link in the middle of a path makes the path fail, while a link as the last name makes the
    // file itself count as missing.
    EXPECT_EQ(said_alone("type out\\secret.txt"), (Rows{"Path not found"}));
    EXPECT_EQ(said_alone("type leak.txt"), (Rows{"File not found"}));
    EXPECT_EQ(said_alone("type ..\\outside\\secret.txt"), (Rows{"Path not found"}));
    EXPECT_EQ(said_alone("copy inside.txt out"), (Rows{"File creation error", "        0 file(s) copied"}))
        << "the link's name is taken, and what it leads to is not reached";
    // The host's side is checked as well, since the message alone would not prove that nothing was
    // written.
    EXPECT_FALSE(fs::exists(root_ / "OUTSIDE" / "INSIDE.TXT"));
    EXPECT_EQ(said_alone("dir out").back(), "File not found");
    EXPECT_EQ(fs::directory_iterator(root_ / "OUTSIDE")->path().filename(), "SECRET.TXT");
}

TEST_F(CommandTest, DriveZHoldsTheInterpreterAndCannotBeWritten)
{
    write_file("A.TXT", "a");
    Rows rows = session("z:\rdir\rdel command.com\rmd new\rc:\rcopy a.txt z:\\\r");
    // said() accepts a prompt of any drive letter, so the commands typed at Z:\> are found like
    // those at C:\>.
    Rows listing = said(rows, "dir");
    ASSERT_GE(listing.size(), 7u);
    EXPECT_EQ(listing[2], " Directory of Z:\\");
    EXPECT_TRUE(listing[4].rfind("COMMAND  COM", 0) == 0) << listing[4];
    // Index 6 follows four heading rows, one entry and the totals, so this also shows that the
    // drive lists a single file.
    EXPECT_EQ(listing[6], "                               0 bytes free");
    EXPECT_EQ(said(rows, "del command.com"), (Rows{"Access denied - COMMAND.COM"}));
    EXPECT_EQ(said(rows, "md new"), (Rows{"Unable to create directory"}));
    EXPECT_EQ(said(rows, "copy a.txt z:\\"), (Rows{"File creation error", "        0 file(s) copied"}));
}

TEST_F(CommandTest, SetChangesTheInterpretersOwnEnvironment)
{
    // This must come before session(), because boot() builds the machine from config_.
    config_.program_path = (root_ / "C" / "codemo").string();
    write_file("codemo", "");
    // The bare set runs while both variables hold values. After it "set fruit=" gives an empty
    // value and "path ;" empties the search path, so the last path finds none. SET raises only the
    // name to capitals, PATH its whole value.
    Rows rows = session("set fruit=apple\rpath c:\\bin;c:\\tools\rset\rset fruit=\rpath ;\rpath\r");
    EXPECT_EQ(said(rows, "set"), (Rows{"COMSPEC=Z:\\COMMAND.COM", "FRUIT=apple", "PATH=C:\\BIN;C:\\TOOLS"}));
    EXPECT_EQ(said(rows, "path"), (Rows{"No Path"}));
    // The program that ran the interpreter keeps its own.
    EXPECT_EQ(machine_->dos().program().environment("FRUIT"), "");
    EXPECT_EQ(machine_->dos().program().environment("PATH"), "C:\\");
}

TEST_F(CommandTest, EchoOffHidesThePromptAndClsClearsTheScreen)
{
    // While echo is off the typed lines stand without a prompt, so said() could not find them and
    // the whole screen is compared.
    Rows rows = session("echo off\rver\recho\recho on\r");
    Rows expected = {"", "", "C:\\>echo off", "", "ver", "", "DOS Version 5.00", "", "echo", "ECHO is off", "",
                     "echo on", "", "C:\\>exit"};
    EXPECT_EQ(rows, expected);

    machine_.reset();
    host_.starved = 0;
    rows = session("ver\rcls\r");
    EXPECT_EQ(rows, (Rows{"C:\\>exit"})) << "the prompt starts again at the top";
}

TEST_F(CommandTest, HelpListsTheCommands)
{
    Rows help = said_alone("help");
    // The whole list must fit on the 25-row screen together with its prompt row, or said() would
    // no longer find the line that asked for it.
    ASSERT_GE(help.size(), 19u);
    EXPECT_EQ(help[0], "The commands of this command interpreter:");
    EXPECT_EQ(help[2], "CD       Shows or changes the current directory (also CHDIR).");
    for (const char* name : {"CLS ", "COPY ", "DEL ", "DIR ", "ECHO ", "EXIT ", "MD ", "PATH ", "RD ", "REN ", "SET ",
                             "TYPE ", "VER ", "D: "}) {
        // Each name is looked for at the start of a row with its trailing blank, so a longer word
        // that begins the same does not count, and a command listed twice fails too.
        EXPECT_EQ(std::count_if(help.begin(), help.end(), [&](const std::string& r) { return r.rfind(name, 0) == 0; }), 1)
            << name;
    }
}

TEST_F(CommandTest, TypeShowsABinaryFileAndTheSetOfVariablesHasItsBound)
{
    std::string binary;
    for (int c = 0; c < 256; ++c) {
        // 1A is left out because TYPE would stop there and the higher bytes would go unshown.
        if (c != 0x1A)
            binary += static_cast<char>(c);
    }
    // The mark and the text after it are separate literals, since the a and f of "after" would
    // otherwise be read as part of the hex escape.
    write_file("BINARY.DAT", binary + "\x1A" + "after the end");
    Rows rows = session("type binary.dat\r");
    EXPECT_EQ(rows.back(), "C:\\>exit") << "every byte shown, and the prompt back";

    // The environment block holds 2 KiB: 28 more variables of 71 bytes fit
    // beside PATH and COMSPEC, a 29th is refused and the others stay.
    std::string keys;
    // Two-digit numbers keep all entries equally long: "V10=" is 4 bytes, the value 66 and the
    // closing zero 1, together 71. Twenty-eight take 1988 of the 2048 bytes; 29 would take 2059.
    // The typed line is 74 characters, 78 with the prompt, so it stays within one 80-column row,
    // where said() can match it.
    for (int i = 10; i < 38; ++i)
        keys += "set V" + std::to_string(i) + "=" + std::string(66, 'x') + "\r";
    const std::string one_more = "set V38=" + std::string(66, 'x');
    machine_.reset();
    host_.starved = 0;
    EXPECT_EQ(said(session(keys + one_more + "\r"), one_more), (Rows{"Out of environment space"}));
    machine_.reset();
    host_.starved = 0;
    rows = session(keys + one_more + "\rset\r");
    ASSERT_GE(rows.size(), 4u);
    // The last three rows are the newest variable, a blank row and the exit prompt.
    EXPECT_EQ(rows[rows.size() - 3], "V37=" + std::string(66, 'x'));
    // count compares whole rows, so the prompt row where V38 was typed does not match.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "V38=" + std::string(66, 'x')), 0);
}

TEST_F(CommandTest, ExitGivesTheCallerItsVectorsAndTransferAreaBack)
{
    // The PC is started here so that its vectors can be noted, and a transfer area set, before the
    // interpreter runs; session() then uses the same machine.
    boot();
    pc::FarPtr ctrl_c = pc::get_vector(pc::INT_CTRL_C);
    pc::FarPtr critical = pc::get_vector(pc::INT_CRITICAL_ERROR);
    uint8_t dta[128] = {};
    pc::Regs set_dta;
    // DOS function 1A sets the disk transfer area and 2F, used below, reads it back. The buffer is
    // a local array, recognised afterwards by its address.
    set_dta.ax = 0x1A00;
    set_dta.host_buffer = dta;
    set_dta.host_buffer_size = sizeof dta;
    pc::int86(0x21, set_dta);

    write_file("A.TXT", "a");
    Rows rows = session("EXIT\r");
    EXPECT_EQ(rows.back(), "C:\\>EXIT") << "EXIT in any case";
    // The typed EXIT ended the interpreter by itself, so the host did not have to supply one.
    EXPECT_EQ(host_.starved, 0);
    EXPECT_EQ(pc::get_vector(pc::INT_CTRL_C), ctrl_c);
    EXPECT_EQ(pc::get_vector(pc::INT_CRITICAL_ERROR), critical);
    pc::Regs get_dta;
    get_dta.ax = 0x2F00;
    pc::int86(0x21, get_dta);
    EXPECT_EQ(get_dta.host_buffer, dta);
    EXPECT_TRUE(machine_->dos().memory().is_intact());

    // Only the shell COMSPEC names runs from a host path, and this COMSPEC
    // names none.
    EXPECT_EQ(exec("/bin/sh").ax, pc::DOSERR_FILE_NOT_FOUND);
}

TEST_F(CommandTest, SlashCRunsOneCommandForTheProgramThatAsked)
{
    write_file("NOTE.TXT", "noted\r\n");
    boot();
    // exec is called directly, because session() expects an interpreter that prompts and is ended
    // by EXIT. The tail begins with a blank, as it does on a DOS command line.
    pc::Regs r = exec("Z:\\COMMAND.COM", " /c type note.txt");
    ASSERT_FALSE(r.carry()) << r.ax;
    EXPECT_EQ(screen(), (Rows{"noted"}));
    EXPECT_EQ(host_.starved, 0) << "no prompt waited for a key";
    EXPECT_TRUE(host_.keys.empty());
    EXPECT_TRUE(machine_->dos().memory().is_intact());
}

TEST(CommandText, WildcardNamesGiveNewNames)
{
    struct Case {
        const char* pattern;
        const char* file;
        const char* gives;
    };
    // A question mark takes the character at its own place and a star the rest of that part:
    // "?X*.*" on ABC.D keeps A, puts X over B and copies C. Question marks past the end of the
    // name add nothing, the result is in capitals, and each part is cut to 8 and 3 characters.
    const Case cases[] = {
        {"*.BAK", "LETTER.TXT", "LETTER.BAK"},
        {"*.*", "a.txt", "A.TXT"},
        {"?X*.*", "ABC.D", "AXC.D"},
        {"NEW.*", "OLD.TXT", "NEW.TXT"},
        {"*.", "README.TXT", "README"},
        {"LONGERNAME.TEXT", "A", "LONGERNA.TEX"},
        {"A?????????.???", "BCD.EF", "ACD.EF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pc::command::apply_name_template(c.pattern, c.file), c.gives) << c.pattern << " on " << c.file;
}

TEST(CommandText, ListingNumbersAndTimes)
{
    EXPECT_EQ(pc::command::with_thousands(0), "0");
    EXPECT_EQ(pc::command::with_thousands(999), "999");
    EXPECT_EQ(pc::command::with_thousands(1000), "1,000");
    EXPECT_EQ(pc::command::with_thousands(2147450880), "2,147,450,880");
    EXPECT_EQ(pc::command::listing_time(0), "12:00a");
    // A DOS time keeps the hour from bit 11 and the minutes from bit 5, so this is 13:07. A
    // one-digit hour gets a blank in front to hold the column.
    EXPECT_EQ(pc::command::listing_time((13 << 11) | (7 << 5)), " 1:07p");
    EXPECT_EQ(pc::command::listing_time(12 << 11), "12:00p");
    // A DOS date counts years from 1980 in its top bits, then month and day: 47, 1 and 4 give
    // January 4, 2027.
    EXPECT_EQ(pc::command::listing_date((47 << 9) | (1 << 5) | 4), "01-04-27");
    EXPECT_EQ(pc::command::name_part("C:\\DIR\\*.TXT"), "*.TXT");
    // With no backslash in the name, the drive and its colon are the directory part.
    EXPECT_EQ(pc::command::directory_part("D:NAME"), "D:");
}

} // namespace
} // namespace command_test
