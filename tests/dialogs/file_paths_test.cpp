// The path operations of the file dialogs on a PC whose C: is a folder of
// the test's own: which paths name directories, which drives answer, what
// a typed name may hold, the current directory, and directory searches
// that run inside one another.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dialogs/file_paths.h"
#include "platform/dos.h"
#include "platform/drive_map.h"
#include "platform/pc.h"
#include "tests/dialogs/dialogs_fixture.h"
#include "tests/support/machine_fixture.h"

namespace corvane {
namespace {

using testing::change_dir;

namespace fs = std::filesystem;

class FilePathsTest : public support::MachineFixture {
protected:
    FilePathsTest()
    {
        // A new fixture is built for each test, so the counter separates tests of one process and
        // the process id separates runs side by side.
        static int counter = 0;
        root_ = fs::temp_directory_path() / ("corvane-paths-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        // A folder left by an earlier process with the same id would add entries to the searches.
        fs::remove_all(root_);
        fs::create_directories(root_ / "DOCS" / "SUB");
        std::ofstream(root_ / "DOCS" / "A.TXT") << "alpha";
        std::ofstream(root_ / "TOP.TXT") << "top";
        machine().dos().drives().mount(pc::DRIVE_C, root_.string());
    }
    ~FilePathsTest() override
    {
        // The error code keeps a failed removal from throwing out of the destructor, which would
        // end the whole test program.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    fs::path root_;
};

TEST_F(FilePathsTest, DirectoriesAreFoundWhereverTheyAreNamedFrom)
{
    // Gives the relative cases their start: "..\DOCS\SUB\" climbs to the root and comes down
    // again.
    change_dir("C:\\DOCS");
    const struct {
        const char* path;
        bool valid;        // path_valid
        bool directory;    // is_directory
    } cases[] = {
        {"C:\\DOCS", true, true},
        {"C:\\DOCS\\", true, true},    // the final backslash names the same one
        {"SUB", true, true},           // relative to the current directory
        {"..\\DOCS\\SUB\\", true, true},
        {"C:\\", true, false},         // a root: valid, but no entry of its own
        {"C:\\DOCS\\A.TXT", false, false},
        {"C:\\NOWHERE", false, false},
        {"Q:\\", false, false},        // no such drive
        {"A:\\", false, false},        // a diskette drive without a disk
    };
    for (const auto& c : cases) {
        EXPECT_EQ(path_valid(c.path), c.valid) << c.path;
        EXPECT_EQ(is_directory(c.path), c.directory) << c.path;
    }
}

TEST_F(FilePathsTest, OnlyDrivesThatAnswerAreValid)
{
    EXPECT_TRUE(drive_valid('C'));
    EXPECT_TRUE(drive_valid('c'));
    EXPECT_FALSE(drive_valid('A'));  // DOS's own handler fails the empty drive
    EXPECT_FALSE(drive_valid('Q'));
    EXPECT_FALSE(drive_valid('1'));
}

TEST_F(FilePathsTest, TheCurrentDirectoryEndsInABackslashBelowTheRoot)
{
    // The root already ends in its backslash, so no second one may be added.
    EXPECT_EQ(current_directory(), "C:\\");
    change_dir("C:\\DOCS\\SUB");
    EXPECT_EQ(current_directory(), "C:\\DOCS\\SUB\\");
}

TEST_F(FilePathsTest, AFileNameMayHoldNoSeparatorOfDos)
{
    // Names with the same directory but different characters show that the base name decides:
    // "A+B.TXT" fails where "A.T+T" passes.
    const struct {
        const char* path;
        bool valid;
    } cases[] = {
        {"C:\\DOCS\\NEW.TXT", true},       // need not exist
        {"NEW", true},
        {"C:\\DOCS\\SUB\\X.", true},
        {"C:\\NOWHERE\\NEW.TXT", false},   // its directory must exist
        {"C:\\DOCS\\A+B.TXT", false},
        {"C:\\DOCS\\A B", false},
        {"C:\\DOCS\\A;B", false},
        {"C:\\DOCS\\A\x0C", false},
        {"C:\\DOCS\\[A]", false},
        {"C:\\DOCS\\A.T+T", true},         // the extension is not looked at
    };
    for (const auto& c : cases)
        EXPECT_EQ(valid_file_name(c.path), c.valid) << c.path;
}

TEST(FilePaths, WildcardsAndBackslashes)
{
    EXPECT_TRUE(is_wild("*.TXT"));
    EXPECT_TRUE(is_wild("A?.C"));
    EXPECT_FALSE(is_wild("C:\\DOCS\\A.TXT"));
    // A backslash is added only where none ends the path, so applying it twice does no harm.
    EXPECT_EQ(with_backslash("C:\\DOCS"), "C:\\DOCS\\");
    EXPECT_EQ(with_backslash("C:\\DOCS\\"), "C:\\DOCS\\");
    EXPECT_EQ(with_backslash("C:\\"), "C:\\");
}

TEST(FilePaths, PackedTimesComeApart)
{
    // 3 February 1991, 13:05:42.
    const uint32_t packed = (uint32_t((11 << 9) | (2 << 5) | 3) << 16) | uint32_t((13 << 11) | (5 << 5) | 21);
    // The high word holds years since 1980, month and day; the low word holds hour, minute and
    // seconds halved. So 11 gives 1991 and 21 gives 42 seconds.
    const UnpackedTime t = unpack_time(packed);
    EXPECT_EQ(t.year, 1991);
    EXPECT_EQ(t.month, 2);
    EXPECT_EQ(t.day, 3);
    EXPECT_EQ(t.hour, 13);
    EXPECT_EQ(t.minute, 5);
    EXPECT_EQ(t.second, 42);
    // 0x0021 is year 0, month 1, day 1: the first date the format can hold.
    EXPECT_EQ(unpack_time(0x00210000).year, 1980);
    EXPECT_EQ(unpack_time(0x00210000).month, 1);
}

TEST_F(FilePathsTest, SearchesInsideOneAnotherKeepTheirPlacesAndTheProgramsArea)
{
    // Stands in for a transfer area the program set itself, through function 1Ah; a search result
    // written there would change the text.
    std::string tail = "untouched";
    pc::Regs set;
    set.ax = 0x1A00;
    set.host_buffer = tail.data();
    set.host_buffer_size = tail.size();
    pc::int86(0x21, set);

    std::vector<std::string> outer;
    std::vector<std::string> inner;
    for (DirectorySearch s("C:\\DOCS\\*.*", FILE_ATTR_DIRECTORY); s.found(); s.next()) {
        outer.push_back(std::string(s.name()) + (s.is_directory() ? "\\" : ""));
        // Opened and read while the outer search is under way, so a shared result area would make
        // the outer one lose its place.
        DirectorySearch nested("C:\\*.TXT", 0);
        ASSERT_TRUE(nested.found());
        inner.push_back(std::string(nested.name()) + " " + std::to_string(nested.size()));
        EXPECT_FALSE(nested.next());
    }
    // Sorted so that the order in which the search reports entries does not matter.
    std::sort(outer.begin(), outer.end());
    EXPECT_EQ(outer, (std::vector<std::string>{"..\\", ".\\", "A.TXT", "SUB\\"}));
    // One inner result for each of the four outer entries; 3 is the length of "top".
    EXPECT_EQ(inner, std::vector<std::string>(4, "TOP.TXT 3"));
    EXPECT_EQ(tail, "untouched");

    pc::Regs get;
    get.ax = 0x2F00;
    pc::int86(0x21, get);
    EXPECT_EQ(get.host_buffer, tail.data()) << "the program's transfer area is back";

    DirectorySearch none("C:\\DOCS\\*.PAS", 0);
    EXPECT_FALSE(none.found());
    // Stepping on after an empty search must also report nothing.
    EXPECT_FALSE(none.next());
}

} // namespace
} // namespace corvane
