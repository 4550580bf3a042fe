// The drives' host folders: what a DOS call reaches when the host changes
// under it (links swapped in while a file is opened, files appearing and
// going), and the short names, which keep naming what they named.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "platform/dos_directories.h"
#include "platform/dos_errors.h"
#include "platform/dos_files.h"
#include "tests/platform/dos_fixture.h"

namespace dos_test {

class DriveMapTest : public DosTest {
protected:
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(outside_, ec);
        DosTest::TearDown();
    }

    // A folder beside the drive's, with a file DOS must never reach.
    fs::path make_outside()
    {
        outside_ = root_.string() + "-outside";
        fs::create_directories(outside_);
        std::ofstream(outside_ / "secret.txt") << "secret";
        return outside_;
    }

    std::string outside_file() const
    {
        std::ifstream in(outside_ / "secret.txt", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Every name find first/next report for a pattern, sorted.
    std::vector<std::string> names(const char* pattern)
    {
        uint8_t dta[pc::DTA_RECORD_SIZE] = {};
        pc::Regs set;
        set.ax = 0x1A00;
        set.host_buffer = dta;
        pc::int86(0x21, set);
        std::vector<std::string> found;
        for (pc::Regs r = dos(0x4E00, pattern, 0, 0x10); !r.carry(); r = dos(0x4F00))
            found.emplace_back(reinterpret_cast<const char*>(dta + pc::DTA_NAME));
        std::sort(found.begin(), found.end());
        return found;
    }

    std::string read_whole(const char* name)
    {
        int h = open_file(name);
        if (h < 0)
            return "error " + std::to_string(-h);
        std::string text = read_handle(h, 100);
        close_handle(h);
        return text;
    }

    // The folder's modification time set back, so its listing is one that
    // a later unchanged time vouches for.
    void settle(const fs::path& dir, time_t seconds_ago = 3600)
    {
        struct timespec times[2];
        times[0].tv_sec = times[1].tv_sec = time(nullptr) - seconds_ago;
        times[0].tv_nsec = times[1].tv_nsec = 0;
        ASSERT_EQ(utimensat(AT_FDCWD, dir.c_str(), times, 0), 0);
    }

    fs::path outside_;
};

// The two names trade places in one step.
void exchange(const fs::path& a, const fs::path& b)
{
    renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
}

// Runs `swap` over and over on another thread while `body` runs here.
template <typename Swap, typename Body>
void while_swapping(Swap swap, Body body)
{
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        while (!stop.load(std::memory_order_relaxed))
            swap();
    });
    body();
    stop = true;
    swapper.join();
}

constexpr int RACE_ROUNDS = 3000;

TEST_F(DriveMapTest, ALinkSwappedInForAFileNeverLeadsOutOfTheDrive)
{
    fs::path outside = make_outside();
    write_file("target.txt", "inside");
    boot();
    // The name stands in turn for a file of the drive and for a link to the
    // secret, swapped whole by the host, as an attacker would.
    fs::create_symlink(outside / "secret.txt", root_ / "swap-link");
    int reads = 0;
    while_swapping(
        [&] { exchange(root_ / "target.txt", root_ / "swap-link"); },
        [&] {
            for (int i = 0; i < RACE_ROUNDS; ++i) {
                int h = open_file("TARGET.TXT");
                if (h < 0)
                    continue;   // the link was there at the lookup: not found is fine
                std::string text = read_handle(h, 100);
                close_handle(h);
                ASSERT_NE(text, "secret") << "round " << i;
                ++reads;
            }
        });
    EXPECT_GT(reads, 0) << "the file was there some of the time";
}

TEST_F(DriveMapTest, WritesThroughASwappedLinkNeverReachTheHost)
{
    fs::path outside = make_outside();
    write_file("target.txt", "inside");
    boot();
    fs::create_symlink(outside / "secret.txt", root_ / "swap-link");
    while_swapping(
        [&] { exchange(root_ / "target.txt", root_ / "swap-link"); },
        [&] {
            for (int i = 0; i < RACE_ROUNDS / 3; ++i) {
                int h = create_file("TARGET.TXT");   // emptied when it exists
                if (h >= 0) {
                    write_handle(h, "dos");
                    close_handle(h);
                }
                h = open_file("TARGET.TXT", pc::ACCESS_WRITE);
                if (h >= 0) {
                    write_handle(h, "DOS");
                    close_handle(h);
                }
                dos(0x4301, "TARGET.TXT", 0, pc::DOSATTR_READ_ONLY);   // set read-only
                dos(0x4301, "TARGET.TXT", 0, 0);
                ASSERT_EQ(outside_file(), "secret") << "round " << i;
            }
        });
    EXPECT_EQ(fs::status(outside / "secret.txt").permissions() & fs::perms::owner_write, fs::perms::owner_write);
}

TEST_F(DriveMapTest, ADirectorySwappedForALinkNeverLeadsOutOfTheDrive)
{
    fs::path outside = make_outside();
    std::ofstream(outside / "elsewhere.txt") << "";
    fs::create_directories(outside / "removed");
    write_file("sub/secret.txt", "inside");
    boot();
    fs::create_directory_symlink(outside, root_ / "swap-link");
    while_swapping(
        [&] { exchange(root_ / "sub", root_ / "swap-link"); },
        [&] {
            for (int i = 0; i < RACE_ROUNDS / 2; ++i) {
                std::string text = read_whole("SUB\\SECRET.TXT");
                ASSERT_NE(text, "secret") << "round " << i;
                std::vector<std::string> listed = names("SUB\\*.*");
                ASSERT_EQ(std::count(listed.begin(), listed.end(), "ELSEWH~1.TXT"), 0) << "round " << i;
                dos(0x4100, "SUB\\SECRET.TXT");   // erase: never the host's file
                dos(0x5600, "SUB\\SECRET.TXT\0SUB\\MOVED.TXT");
                dos(0x3900, "SUB\\MADE");
                dos(0x3A00, "SUB\\REMOVED");
            }
        });
    EXPECT_EQ(outside_file(), "secret");
    EXPECT_FALSE(fs::exists(outside / "MOVED.TXT"));
    EXPECT_FALSE(fs::exists(outside / "MADE"));
    EXPECT_TRUE(fs::exists(outside / "removed"));
}

TEST_F(DriveMapTest, LinksInsideTheDriveAreFollowedAndThoseLeavingItAreNot)
{
    fs::path outside = make_outside();
    write_file("data/inside.txt", "ok");
    fs::create_symlink("data/inside.txt", root_ / "relative.txt");
    fs::create_symlink(root_ / "data" / "inside.txt", root_ / "absolute.txt");
    fs::create_symlink("../inside.txt", root_ / "data" / "up.txt");
    fs::create_symlink("data/../../" + root_.filename().string() + "-outside/secret.txt", root_ / "climb.txt");
    fs::create_symlink(root_.string() + "/../" + outside.filename().string() + "/secret.txt", root_ / "dotted.txt");
    fs::create_directory_symlink("data", root_ / "shortcut");
    fs::create_symlink("loop-b", root_ / "loop-a");
    fs::create_symlink("loop-a", root_ / "loop-b");
    boot();
    EXPECT_EQ(names("*.*"), (std::vector<std::string>{"ABSOLUTE.TXT", "DATA", "RELATIVE.TXT", "SHORTCUT"}));
    EXPECT_EQ(read_whole("RELATIVE.TXT"), "ok");
    EXPECT_EQ(read_whole("ABSOLUTE.TXT"), "ok");
    EXPECT_EQ(read_whole("SHORTCUT\\INSIDE.TXT"), "ok");
    EXPECT_EQ(read_whole("CLIMB.TXT"), "error 2");
    EXPECT_EQ(read_whole("DOTTED.TXT"), "error 2");
    EXPECT_EQ(read_whole("LOOP-A"), "error 2");
    EXPECT_EQ(read_whole("DATA\\UP.TXT"), "error 2") << "../inside.txt from DATA is no file";

    // Erasing a link takes the link and leaves what it led to.
    ASSERT_FALSE(dos(0x4100, "RELATIVE.TXT").carry());
    EXPECT_FALSE(fs::is_symlink(root_ / "relative.txt"));
    EXPECT_EQ(read_file("data/inside.txt"), "ok");
}

TEST_F(DriveMapTest, ShortNamesStayBoundToTheirFilesWhileNewFilesAppear)
{
    write_file("long name two.txt", "two");
    boot();
    EXPECT_EQ(names("*.*"), (std::vector<std::string>{"LONGNA~1.TXT"}));
    // A name that sorts first would take ~1 in a fresh listing; in this
    // run ~1 is given already.
    write_file("long name one.txt", "one");
    EXPECT_EQ(names("*.*"), (std::vector<std::string>{"LONGNA~1.TXT", "LONGNA~2.TXT"}));
    EXPECT_EQ(read_whole("LONGNA~1.TXT"), "two");
    EXPECT_EQ(read_whole("LONGNA~2.TXT"), "one");

    // A real 8.3 name arriving with the form of a given alias is aliased.
    write_file("LONGNA~1.TXT", "real");
    EXPECT_EQ(read_whole("LONGNA~1.TXT"), "two");
    EXPECT_EQ(names("*.*").size(), 3u);

    // Once its file is gone an alias names nothing, until it is given again.
    fs::remove(root_ / "long name two.txt");
    EXPECT_EQ(read_whole("LONGNA~2.TXT"), "one");
    EXPECT_NE(read_whole("LONGNA~1.TXT"), "two");

    // The next run names the folder afresh, in the order of the host names.
    machine_.reset();
    boot();
    EXPECT_EQ(read_whole("LONGNA~1.TXT"), "real");
    EXPECT_EQ(read_whole("LONGNA~2.TXT"), "one");
}

TEST_F(DriveMapTest, AFolderIsReadAgainWhenItChanges)
{
    write_file("work/first.txt", "1");
    settle(root_ / "work");
    boot();
    EXPECT_EQ(names("WORK\\*.TXT"), (std::vector<std::string>{"FIRST.TXT"}));

    // Changes on the host show at once: the folder's time moves.
    write_file("work/second.txt", "22");
    EXPECT_EQ(names("WORK\\*.TXT"), (std::vector<std::string>{"FIRST.TXT", "SECOND.TXT"}));
    settle(root_ / "work");
    fs::remove(root_ / "work/first.txt");
    EXPECT_EQ(read_whole("WORK\\FIRST.TXT"), "error 2");
    EXPECT_EQ(read_whole("WORK\\SECOND.TXT"), "22");

    // A file's size and time are the file's own: they are read every time.
    write_file("work/second.txt", "4444");
    uint8_t dta[pc::DTA_RECORD_SIZE] = {};
    pc::Regs set;
    set.ax = 0x1A00;
    set.host_buffer = dta;
    pc::int86(0x21, set);
    ASSERT_FALSE(dos(0x4E00, "WORK\\SECOND.TXT", 0, 0).carry());
    EXPECT_EQ(dta[pc::DTA_SIZE], 4);

    // Changes DOS makes itself show at once too.
    ASSERT_GE(create_file("WORK\\THIRD.TXT"), 0);
    ASSERT_FALSE(dos(0x5600, "WORK\\THIRD.TXT\0WORK\\FOURTH.TXT").carry());
    EXPECT_EQ(names("WORK\\*.TXT"), (std::vector<std::string>{"FOURTH.TXT", "SECOND.TXT"}));
}

TEST_F(DriveMapTest, AnUnchangedFolderIsNotReadAgain)
{
    write_file("work/first.txt", "1");
    settle(root_ / "work");
    boot();
    EXPECT_EQ(names("WORK\\*.TXT"), (std::vector<std::string>{"FIRST.TXT"}));
    // A file slipped in with the folder's time put back as it was is not
    // seen: the listing was kept, not made again.
    struct stat before {};
    ASSERT_EQ(stat((root_ / "work").c_str(), &before), 0);
    write_file("work/hidden.txt", "h");
    struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, (root_ / "work").c_str(), times, 0), 0);
    EXPECT_EQ(names("WORK\\*.TXT"), (std::vector<std::string>{"FIRST.TXT"}));
}

// A name from the host's command line keeps every folder it was given,
// whether the host has that folder in another case or not at all, so the
// program opens or reports the file that was asked for and never a file of
// the same name elsewhere.
TEST_F(DriveMapTest, CommandLineFoldersKeepTheirPlaceWhateverTheirCase)
{
    write_file("Sub/Deep/a.txt", "deep");
    write_file("a.txt", "top");
    boot();
    pc::DriveMap& drives = machine_->dos().drives();
    const std::string root = root_.string();
    struct Case {
        std::string host;
        const char* dos;
    };
    const Case cases[] = {
        {root + "/Sub/Deep/a.txt", "C:\\SUB\\DEEP\\A.TXT"},
        {root + "/sub/deep/A.TXT", "C:\\SUB\\DEEP\\A.TXT"},
        {root + "/SUB/Deep/a.txt", "C:\\SUB\\DEEP\\A.TXT"},
        {root + "/nosuch/a.txt", "C:\\NOSUCH\\A.TXT"},
        {root + "/nosuch/Long Folder/notes.text", "C:\\NOSUCH\\LONGFO~1\\NOTES.TEX"},
        {root + "/nosuch/../sub/a.txt", "C:\\SUB\\A.TXT"},
        {root + "/sub/deep/", "C:\\SUB\\DEEP\\"},
        {root + "/sub/*.txt", "C:\\SUB\\*.TXT"},
        {root + "/a.txt/b.txt", "C:\\A.TXT\\B.TXT"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drives.dos_path_for(c.host), c.dos) << c.host;
    // DOS finds the folder the host has in another case.
    EXPECT_EQ(read_whole(drives.dos_path_for(root + "/sub/deep/a.txt").c_str()), "deep");
    EXPECT_EQ(read_whole(drives.dos_path_for(root + "/nosuch/a.txt").c_str()), "error 3");
}

} // namespace dos_test
