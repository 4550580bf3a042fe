/*
 * Runs DOS's directory calls through interrupt 21h against a host folder and checks names,
 * attributes, dates, error codes and current directories. A test lays out files under root_,
 * adjusts config_.mounts if it needs other drives, and then calls boot(); mounts have to be in
 * place by then. Listings go through find_all, which turns the raw search records into Found
 * entries, while current_directory reads back the effect of function 3Bh. The current drive and
 * directory persist between calls, so the order of steps inside a test matters.
 */
#include <sys/stat.h>
#include <utime.h>

#include <algorithm>

#include "platform/dos_directories.h"
#include "platform/dos_errors.h"
#include "tests/platform/dos_fixture.h"

namespace dos_test {

class DirectoryTest : public DosTest {
protected:
    struct Found {
        std::string name;
        uint8_t attr;
        uint32_t size;
        uint16_t time;
        uint16_t date;
    };

    // Every entry find first/next report for a pattern, in listing order
    // (sorted here, since the host's order is its own); the error that
    // ended the search goes to `error`.
    std::vector<Found> find_all(const char* pattern, uint8_t mask, uint16_t* error = nullptr)
    {
        // Function 1Ah registers this local buffer, and both search functions then fill it. It is
        // gone once find_all returns, so each call registers its own before searching.
        uint8_t dta[pc::DTA_RECORD_SIZE] = {};
        pc::Regs set;
        set.ax = 0x1A00;
        set.host_buffer = dta;
        pc::int86(0x21, set);
        std::vector<Found> found;
        pc::Regs r = dos(0x4E00, pattern, 0, mask);
        // Carry ends the loop both when the first call finds nothing and when a later one runs
        // out, so r.ax afterwards is the code of whichever call failed.
        while (!r.carry()) {
            Found f;
            f.name = reinterpret_cast<const char*>(dta + pc::DTA_NAME);
            f.attr = dta[pc::DTA_ATTR];
            f.time = static_cast<uint16_t>(dta[pc::DTA_TIME] | (dta[pc::DTA_TIME + 1] << 8));
            f.date = static_cast<uint16_t>(dta[pc::DTA_DATE] | (dta[pc::DTA_DATE + 1] << 8));
            // The fields are little-endian. The top byte is widened to unsigned first, because
            // shifting a value of 0x80 or more by 24 as an int would reach the sign bit.
            f.size = dta[pc::DTA_SIZE] | (dta[pc::DTA_SIZE + 1] << 8) | (dta[pc::DTA_SIZE + 2] << 16) |
                     (uint32_t(dta[pc::DTA_SIZE + 3]) << 24);
            found.push_back(f);
            r = dos(0x4F00);
        }
        if (error)
            *error = r.ax;
        // Plain byte order: '.' sorts below the letters, so A.PAS comes before AB.PAS, and README
        // before README.TXT.
        std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.name < b.name; });
        return found;
    }

    std::vector<std::string> names(const char* pattern, uint8_t mask)
    {
        std::vector<std::string> out;
        for (const Found& f : find_all(pattern, mask))
            out.push_back(f.name);
        return out;
    }

    // Drive 0 is the current drive, 1 is A:, 3 is C:. The root comes back as an empty string, so a
    // failure is returned as "error N" to keep the two apart.
    std::string current_directory(uint8_t drive = 0)
    {
        char buffer[64] = {};
        pc::Regs r;
        r.ax = 0x4700;
        r.dx = drive;
        r.host_buffer = buffer;
        pc::int86(0x21, r);
        return r.carry() ? "error " + std::to_string(r.ax) : std::string(buffer);
    }
};

TEST_F(DirectoryTest, WildcardsAndAttributeMasks)
{
    write_file("README", "12345");
    write_file("readme.txt", "1");
    write_file("a.pas", "");
    write_file("ab.pas", "");
    write_file("abc.pas", "");
    write_file(".hidden", "");
    fs::create_directories(root_ / "src");
    boot();

    using V = std::vector<std::string>;
    // The mask adds kinds of entries to the ordinary files: 0x10 brings in directories and 0x02
    // hidden files. Hence SRC needs 0x10, and the dot file shows up only under 0x12, which has
    // both bits.
    EXPECT_EQ(names("*.*", 0x21), (V{"A.PAS", "AB.PAS", "ABC.PAS", "README", "README.TXT"}));
    EXPECT_EQ(names("*.*", 0x10), (V{"A.PAS", "AB.PAS", "ABC.PAS", "README", "README.TXT", "SRC"}));
    EXPECT_EQ(names("*.*", 0x12), (V{"A.PAS", "AB.PAS", "ABC.PAS", "HIDDEN~1", "README", "README.TXT", "SRC"}));
    EXPECT_EQ(names("*", 0x10), (V{"README", "SRC"})) << "a star alone matches names without extension";
    // A question mark before the dot also matches no character, so A.PAS fits, but ABC.PAS is one
    // letter too long.
    EXPECT_EQ(names("A?.PAS", 0), (V{"A.PAS", "AB.PAS"}));
    EXPECT_EQ(names("*.P?S", 0), (V{"A.PAS", "AB.PAS", "ABC.PAS"}));
    EXPECT_EQ(names("C:\\readme.*", 0), (V{"README", "README.TXT"}));

    uint16_t error = 0;
    // An existing directory without a match and a missing directory must give different errors.
    EXPECT_TRUE(find_all("*.BAK", 0x10, &error).empty());
    EXPECT_EQ(error, pc::DOSERR_NO_MORE_FILES);
    find_all("NOWHERE\\*.*", 0x10, &error);
    EXPECT_EQ(error, pc::DOSERR_PATH_NOT_FOUND);

    std::vector<Found> all = find_all("*.*", 0x10);
    auto src = std::find_if(all.begin(), all.end(), [](const Found& f) { return f.name == "SRC"; });
    auto readme = std::find_if(all.begin(), all.end(), [](const Found& f) { return f.name == "README"; });
    EXPECT_EQ(src->attr, pc::DOSATTR_DIRECTORY);
    EXPECT_EQ(readme->attr, pc::DOSATTR_ARCHIVE);
    EXPECT_EQ(readme->size, 5u);
}

TEST_F(DirectoryTest, SubdirectoriesListDotEntriesAndTheRootDoesNot)
{
    write_file("work/b.txt", "");
    write_file("work/a.txt", "");
    fs::create_directories(root_ / "work/old");
    boot();
    using V = std::vector<std::string>;
    EXPECT_EQ(names("WORK\\*.*", 0x10), (V{".", "..", "A.TXT", "B.TXT", "OLD"}));
    // Without bit 0x10 the dot entries disappear along with OLD, since they are directories too.
    EXPECT_EQ(names("WORK\\*.*", 0x21), (V{"A.TXT", "B.TXT"}));
    EXPECT_EQ(names("*.*", 0x10), (V{"WORK"}));
}

TEST_F(DirectoryTest, EntryDateAndTimeComeFromTheModificationTime)
{
    write_file("OLD.TXT", "");
    std::tm tm{};
    // tm_year counts from 1900 and tm_mon from 0, so this is 3 February 1991, 00:05 local time; -1
    // leaves daylight saving to mktime.
    tm.tm_year = 91;
    tm.tm_mon = 1;
    tm.tm_mday = 3;
    tm.tm_min = 5;
    tm.tm_isdst = -1;
    utimbuf times{std::mktime(&tm), std::mktime(&tm)};
    utime((root_ / "OLD.TXT").c_str(), &times);
    boot();
    std::vector<Found> found = find_all("OLD.TXT", 0);
    ASSERT_EQ(found.size(), 1u);
    // DOS packs the year since 1980 from bit 9, the month, counted from 1, from bit 5, and the day
    // below: 11, 2 and 3 give 5699. Minutes also start at bit 5 of the time, giving 160.
    EXPECT_EQ(found[0].date, ((1991 - 1980) << 9) | (2 << 5) | 3);
    EXPECT_EQ(found[0].time, 5 << 5);
}

TEST_F(DirectoryTest, AliasesAreFoundAndStayTheSameBetweenRuns)
{
    write_file("Quarterly Report.text", "q1");
    write_file("quarterly-report.txt", "q2");
    write_file("sp\xC3\xA4t.txt", "late");
    std::vector<std::string> first;
    {
        boot();
        first = names("*.*", 0);
        // Dropping the machine makes the second boot work out the aliases again from the same
        // folder.
        machine_.reset();
    }
    boot();
    EXPECT_EQ(names("*.*", 0), first);
    // Both reports shorten to QUARTE~1 and differ only in extension, so neither needs ~2. The two
    // UTF-8 bytes of the accented letter become a single underscore.
    EXPECT_EQ(first, (std::vector<std::string>{"QUARTE~1.TEX", "QUARTE~1.TXT", "SP_T~1.TXT"}));

    int h = open_file("quarte~1.tex");
    ASSERT_GE(h, 0) << "aliases resolve, in any case";
    EXPECT_EQ(read_handle(h, 10), "q1");
    h = open_file("SP_T~1.TXT");
    ASSERT_GE(h, 0);
    EXPECT_EQ(read_handle(h, 10), "late");
}

TEST_F(DirectoryTest, ChangeDirectoryRoundTrips)
{
    fs::create_directories(root_ / "work/src");
    write_file("work/src/main.c", "int main;");
    boot();
    EXPECT_EQ(current_directory(), "");
    ASSERT_FALSE(dos(0x3B00, "work").carry());
    EXPECT_EQ(current_directory(), "WORK");
    ASSERT_FALSE(dos(0x3B00, "SRC").carry());
    EXPECT_EQ(current_directory(), "WORK\\SRC");
    EXPECT_EQ(current_directory(3), "WORK\\SRC") << "drive 3 is C:";
    int h = open_file("MAIN.C");
    ASSERT_GE(h, 0) << "relative names start at the current directory";
    ASSERT_FALSE(dos(0x3B00, "..").carry());
    EXPECT_EQ(current_directory(), "WORK");
    // Resolves step by step: WORK\SRC, up to WORK, stay, then down to WORK\SRC again.
    ASSERT_FALSE(dos(0x3B00, "C:\\WORK\\SRC\\..\\.\\SRC").carry());
    EXPECT_EQ(current_directory(), "WORK\\SRC");
    ASSERT_FALSE(dos(0x3B00, "/").carry()) << "slashes separate as well";
    EXPECT_EQ(current_directory(), "");

    EXPECT_EQ(dos(0x3B00, "NOWHERE").ax, pc::DOSERR_PATH_NOT_FOUND);
    EXPECT_EQ(dos(0x3B00, "WORK\\SRC\\MAIN.C").ax, pc::DOSERR_PATH_NOT_FOUND) << "a file is no directory";
    EXPECT_EQ(dos(0x3B00, "").ax, pc::DOSERR_PATH_NOT_FOUND);
    // The three failed changes left the current directory at the root.
    EXPECT_EQ(current_directory(), "");
    EXPECT_EQ(current_directory(17), "error 15");
}

TEST_F(DirectoryTest, DotDotStopsAtTheMountRoot)
{
    // C: is a folder whose parent holds a file DOS must not reach.
    fs::create_directories(root_ / "mnt/inner");
    write_file("OUT.TXT", "outside");
    config_.mounts = {pc::Mount{'C', (root_ / "mnt").string()}};
    boot();
    // Surplus parent steps at the root are dropped without an error.
    ASSERT_FALSE(dos(0x3B00, "..\\..\\..").carry());
    EXPECT_EQ(current_directory(), "");
    EXPECT_EQ(open_file("..\\OUT.TXT"), -pc::DOSERR_FILE_NOT_FOUND);
    // This collapses to C:\OUT.TXT, which the mounted folder lacks, so the file is missing and not
    // the path.
    EXPECT_EQ(open_file("C:\\INNER\\..\\..\\OUT.TXT"), -pc::DOSERR_FILE_NOT_FOUND);
    ASSERT_FALSE(dos(0x3B00, "INNER\\..\\..\\INNER").carry());
    EXPECT_EQ(current_directory(), "INNER");
}

TEST_F(DirectoryTest, LinksLeavingTheMountAreNotFollowed)
{
    // The outside folder's path begins with the whole of root_'s path, so comparing bare string
    // prefixes would take it for a folder inside the mount.
    fs::path outside = root_.string() + "-outside";
    fs::create_directories(outside);
    std::ofstream(outside / "secret.txt") << "secret";
    write_file("inside.txt", "ok");
    fs::create_directory_symlink(outside, root_ / "escape");
    fs::create_symlink(outside / "secret.txt", root_ / "secret.txt");
    // A link whose target stays within the mount is listed and opened like a file.
    fs::create_symlink(root_ / "inside.txt", root_ / "alias.txt");
    boot();
    EXPECT_EQ(names("*.*", 0x10), (std::vector<std::string>{"ALIAS.TXT", "INSIDE.TXT"}));
    EXPECT_EQ(open_file("SECRET.TXT"), -pc::DOSERR_FILE_NOT_FOUND);
    // As a middle component the escaping link counts as a missing directory, hence a path error
    // where SECRET.TXT gave a file error.
    EXPECT_EQ(open_file("ESCAPE\\SECRET.TXT"), -pc::DOSERR_PATH_NOT_FOUND);
    EXPECT_EQ(dos(0x3B00, "ESCAPE").ax, pc::DOSERR_PATH_NOT_FOUND);
    int h = open_file("ALIAS.TXT");
    ASSERT_GE(h, 0);
    EXPECT_EQ(read_handle(h, 5), "ok");
    fs::remove_all(outside);
}

TEST_F(DirectoryTest, MakeAndRemoveDirectories)
{
    write_file("keep/file.txt", "");
    boot();
    ASSERT_FALSE(dos(0x3900, "NEWDIR").carry());
    EXPECT_TRUE(fs::is_directory(root_ / "NEWDIR"));
    EXPECT_EQ(dos(0x3900, "newdir").ax, pc::DOSERR_ACCESS_DENIED) << "it exists already";
    EXPECT_EQ(dos(0x3900, "NO\\DIR").ax, pc::DOSERR_PATH_NOT_FOUND);
    EXPECT_EQ(dos(0x3A00, "KEEP").ax, pc::DOSERR_ACCESS_DENIED) << "not empty";
    ASSERT_FALSE(dos(0x3B00, "NEWDIR").carry());
    // The current directory cannot be removed even when empty; the test has to step back to the
    // root first.
    EXPECT_EQ(dos(0x3A00, "\\NEWDIR").ax, pc::DOSERR_REMOVE_CURRENT_DIRECTORY);
    ASSERT_FALSE(dos(0x3B00, "\\").carry());
    ASSERT_FALSE(dos(0x3A00, "NEWDIR").carry());
    EXPECT_FALSE(fs::exists(root_ / "NEWDIR"));
    EXPECT_EQ(dos(0x3A00, "KEEP\\FILE.TXT").ax, pc::DOSERR_PATH_NOT_FOUND);
}

TEST_F(DirectoryTest, DrivesAndFreeSpace)
{
    fs::create_directories(root_ / "d");
    config_.mounts.push_back(pc::Mount{'E', (root_ / "d").string()});
    boot();
    EXPECT_EQ(dos(0x1900).al(), 2) << "C: is current";
    // Function 36h counts drives from A: = 1, whereas 19h and 0Eh count from A: = 0. So 3 is C:
    // here but D: in the select call below.
    pc::Regs r = dos(0x3600, nullptr, 0, 0, 3);
    EXPECT_EQ(r.ax, 64) << "sectors per cluster";
    EXPECT_EQ(r.cx, 512);
    EXPECT_EQ(dos(0x3600, nullptr, 0, 0, 4).ax, 0xFFFF) << "D: does not exist";
    EXPECT_EQ(dos(0x3600, nullptr, 0, 0, 27).ax, 0xFFFF) << "no drive after Z:";
    r = dos(0x3600, nullptr, 0, 0, 26);
    EXPECT_EQ(r.ax, 64) << "Z:, the PC's own drive";
    EXPECT_EQ(r.bx, 0) << "which has no room";

    r = dos(0x0E00, nullptr, 0, 0, 4);   // select E:
    EXPECT_EQ(r.al(), 26) << "the letters run to Z:, the built-in drive";
    EXPECT_EQ(dos(0x1900).al(), 4);
    dos(0x0E00, nullptr, 0, 0, 3);   // D: is not there: nothing changes
    EXPECT_EQ(dos(0x1900).al(), 4);
    EXPECT_EQ(current_directory(0), "");
    write_file("d/on-e.txt", "e");
    EXPECT_GE(open_file("ON-E.TXT"), 0);
    // With no backslash after the colon, the path starts at C:'s current directory, still its
    // root, although E: is the current drive.
    EXPECT_GE(open_file("C:D\\ON-E.TXT"), 0) << "a drive's own current directory";
}

} // namespace dos_test
