// The times files on a mounted drive get from the PC: a file created,
// written or cut takes the PC's date and time when it is closed or
// committed, a time the program set stays, and a file only read keeps its
// own. Checked both as DOS lists the file and as the host sees it.
#include <sys/stat.h>
#include <utime.h>

#include <ctime>

#include "platform/dos_directories.h"
#include "platform/dos_errors.h"
#include "platform/dos_files.h"
#include "platform/dos_names.h"
#include "platform/machine.h"
#include "tests/platform/dos_fixture.h"

namespace dos_test {

// A moment in the terms of the local calendar, to the second.
struct LocalTime {
    int year, month, day, hour, minute, second;
    friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

std::ostream& operator<<(std::ostream& out, const LocalTime& t)
{
    return out << t.year << '-' << t.month << '-' << t.day << ' ' << t.hour << ':' << t.minute << ':' << t.second;
}

// Packed as a directory entry holds it.
uint16_t dos_date(int year, int month, int day)
{
    // The year counts from 1980 in the top seven bits, followed by four bits of month and five of
    // day: 2001-2-3 gives 21<<9 | 2<<5 | 3 = 0x2A43.
    return static_cast<uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}
uint16_t dos_time(int hour, int minute, int second)
{
    // Seconds are stored halved, so an odd one is lost: 10:01:14 and 10:01:15 both pack to 0x5027.
    // That is why the tests expect second 14 from DOS where the host shows 15.
    return static_cast<uint16_t>((hour << 11) | (minute << 5) | (second / 2));
}

// Time stands before date, as CX stands before DX in calls 0x5700 and 0x5701. Both are plain
// 16-bit words, so a swapped pair would compile without complaint.
struct Stamp {
    uint16_t time = 0;
    uint16_t date = 0;
    friend bool operator==(const Stamp&, const Stamp&) = default;
};

std::ostream& operator<<(std::ostream& out, const Stamp& s)
{
    return out << "date " << std::hex << s.date << " time " << s.time << std::dec;
}

class FileTimeTest : public DosTest {
protected:
    void SetUp() override
    {
        DosTest::SetUp();
        // boot() builds the machine from config_, so the date has to be in place before a test
        // calls it.
        config_.date = pc::DateTime{2001, 2, 3, 10, 0, 0, 0};
    }

    // The date and time find first lists for one file.
    Stamp listed(const char* name)
    {
        uint8_t dta[pc::DTA_RECORD_SIZE] = {};
        pc::Regs set;
        // Find first puts its result in the current disk transfer area, so that area is pointed at
        // this buffer before the search. The buffer is local, hence the setting is repeated on
        // each call.
        set.ax = 0x1A00;
        set.host_buffer = dta;
        pc::int86(0x21, set);
        pc::Regs r = dos(0x4E00, name);
        EXPECT_FALSE(r.carry()) << name << " not found";
        // The entry's words lie low byte first, whatever the host's own byte order.
        return Stamp{static_cast<uint16_t>(dta[pc::DTA_TIME] | (dta[pc::DTA_TIME + 1] << 8)),
                     static_cast<uint16_t>(dta[pc::DTA_DATE] | (dta[pc::DTA_DATE + 1] << 8))};
    }

    // What 0x5700 tells of an open handle.
    Stamp told(int handle)
    {
        pc::Regs r = dos(0x5700, nullptr, static_cast<uint16_t>(handle));
        EXPECT_FALSE(r.carry());
        return Stamp{r.cx, r.dx};
    }

    // The host file's modification time as the host's local calendar shows it.
    LocalTime host_time(const std::string& relative) const
    {
        struct stat st {};
        // A missing file gives all zeros, which match no real date, so the caller's comparison
        // fails and prints them.
        if (stat((root_ / relative).c_str(), &st) != 0)
            return {};
        std::tm tm{};
        localtime_r(&st.st_mtime, &tm);
        // struct tm counts years from 1900 and months from 0.
        return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    }

    void set_host_time(const std::string& relative, const LocalTime& t) const
    {
        struct utimbuf times {};
        pc::DateTime when{t.year, t.month, t.day, t.hour, t.minute, t.second, 0};
        times.actime = times.modtime = pc::host_time_of(when);
        // A failed ASSERT leaves only this helper; the calling test runs on with the file's time
        // unchanged.
        ASSERT_EQ(utime((root_ / relative).c_str(), &times), 0);
    }

    void set_time(int handle, uint16_t time, uint16_t date)
    {
        // The time goes in CX and the date in DX, the registers in which 0x5700 hands them back.
        pc::Regs r = dos(0x5701, nullptr, static_cast<uint16_t>(handle), time, date);
        EXPECT_FALSE(r.carry());
    }

    int duplicate(int handle)
    {
        pc::Regs r = dos(0x4500, nullptr, static_cast<uint16_t>(handle));
        EXPECT_FALSE(r.carry());
        return r.ax;
    }

    // 1366 ticks are 75.03 seconds.
    void wait_75_seconds() { machine_->clock().advance_ticks(1366); }
};

// The first part checks a new file, the second an existing one whose write and close fall at
// different times.
TEST_F(FileTimeTest, AWrittenFileTakesThePcDateAndTimeOfItsClose)
{
    boot();
    int h = create_file("C:\\SAVED.DSK");
    ASSERT_GE(h, 0);
    write_handle(h, "desktop");
    close_handle(h);
    EXPECT_EQ(listed("SAVED.DSK"), (Stamp{dos_time(10, 0, 0), dos_date(2001, 2, 3)}));
    EXPECT_EQ(host_time("SAVED.DSK"), (LocalTime{2001, 2, 3, 10, 0, 0}));

    // Written at 10:00, closed 75 seconds on: the close counts, to DOS's
    // two seconds in the listing and to the second on the host.
    h = open_file("SAVED.DSK", pc::ACCESS_WRITE);
    // Opening for writing does not cut the file, so five bytes over "desktop" leave its last two
    // in place.
    write_handle(h, "again");
    wait_75_seconds();
    // 10:00:00 plus 75.03 seconds is 10:01:15, which packs as 14. The question is put while the
    // written file is still open, before the close has stamped it.
    EXPECT_EQ(told(h), (Stamp{dos_time(10, 1, 14), dos_date(2001, 2, 3)})) << "the time a close now would give";
    close_handle(h);
    EXPECT_EQ(listed("SAVED.DSK"), (Stamp{dos_time(10, 1, 14), dos_date(2001, 2, 3)}));
    EXPECT_EQ(host_time("SAVED.DSK"), (LocalTime{2001, 2, 3, 10, 1, 15}));
    EXPECT_EQ(read_file("SAVED.DSK"), "againop") << "written over from the start";
}

TEST_F(FileTimeTest, CreatingOrCuttingAloneIsAChange)
{
    // Host files are given a time years before the PC's date, so a stamp that was not renewed
    // cannot pass for a new one.
    write_file("OLD.TXT", "old text");
    set_host_time("OLD.TXT", {1995, 6, 7, 8, 9, 10});
    boot();
    wait_75_seconds();
    // Neither handle is written to: making the one file and emptying the other must be enough for
    // a new time.
    close_handle(create_file("EMPTY.TXT"));
    close_handle(create_file("OLD.TXT"));
    EXPECT_EQ(listed("EMPTY.TXT"), (Stamp{dos_time(10, 1, 14), dos_date(2001, 2, 3)}));
    EXPECT_EQ(listed("OLD.TXT"), (Stamp{dos_time(10, 1, 14), dos_date(2001, 2, 3)})) << "emptied by create";

    write_file("CUT.TXT", "0123456789");
    set_host_time("CUT.TXT", {1995, 6, 7, 8, 9, 10});
    int h = open_file("CUT.TXT", pc::ACCESS_WRITE);
    // CX:DX is the offset, here 4. The write of no bytes that follows cuts the file at that
    // position, leaving "0123".
    dos(0x4200, nullptr, static_cast<uint16_t>(h), 0, 4);
    EXPECT_EQ(write_handle(h, ""), 0);
    close_handle(h);
    EXPECT_EQ(read_file("CUT.TXT"), "0123");
    EXPECT_EQ(host_time("CUT.TXT"), (LocalTime{2001, 2, 3, 10, 1, 15}));
}

// Opening, reading, seeking, closing a duplicate and committing must all leave the time alone.
TEST_F(FileTimeTest, AFileOnlyReadKeepsItsTime)
{
    write_file("README.TXT", "read me");
    set_host_time("README.TXT", {1995, 6, 7, 8, 9, 10});
    boot();
    // The second pass opens for writing too but never writes: the right to change a file is not a
    // change.
    for (uint8_t access : {pc::ACCESS_READ, pc::ACCESS_READ_WRITE}) {
        int h = open_file("README.TXT", access);
        ASSERT_GE(h, 0);
        EXPECT_EQ(read_handle(h, 100), "read me");
        dos(0x4200, nullptr, static_cast<uint16_t>(h), 0, 2);
        // The clock moves on before the points where a changed file would be stamped.
        wait_75_seconds();
        close_handle(duplicate(h));
        pc::Regs r = dos(0x6800, nullptr, static_cast<uint16_t>(h));
        EXPECT_FALSE(r.carry());
        close_handle(h);
    }
    EXPECT_EQ(host_time("README.TXT"), (LocalTime{1995, 6, 7, 8, 9, 10}));
    // The 10 seconds are even, so the packed time loses nothing.
    EXPECT_EQ(listed("README.TXT"), (Stamp{dos_time(8, 9, 10), dos_date(1995, 6, 7)}));
}

TEST_F(FileTimeTest, ATimeTheProgramSetsOutlastsItsWritesAndTheLastSetWins)
{
    boot();
    int h = create_file("STAMPED.TXT");
    write_handle(h, "one");
    set_time(h, dos_time(0, 5, 30), dos_date(1991, 2, 3));
    // This write comes after the time was set and must not bring the PC's clock back in at the
    // close.
    write_handle(h, "two");
    wait_75_seconds();
    EXPECT_EQ(told(h), (Stamp{dos_time(0, 5, 30), dos_date(1991, 2, 3)}));
    close_handle(h);
    EXPECT_EQ(listed("STAMPED.TXT"), (Stamp{dos_time(0, 5, 30), dos_date(1991, 2, 3)}));
    EXPECT_EQ(host_time("STAMPED.TXT"), (LocalTime{1991, 2, 3, 0, 5, 30}));

    h = open_file("STAMPED.TXT", pc::ACCESS_READ_WRITE);
    // The first call repeats the time the file already has; the second, different one must replace
    // it, and the write after both must not disturb it.
    set_time(h, dos_time(0, 5, 30), dos_date(1991, 2, 3));
    set_time(h, dos_time(23, 59, 58), dos_date(1999, 12, 31));
    write_handle(h, "three");
    close_handle(h);
    EXPECT_EQ(listed("STAMPED.TXT"), (Stamp{dos_time(23, 59, 58), dos_date(1999, 12, 31)}));
}

TEST_F(FileTimeTest, CommitAndClosingADuplicateStampTheFileThatStaysOpen)
{
    boot();
    int h = create_file("LOG.TXT");
    write_handle(h, "first");
    wait_75_seconds();
    pc::Regs r = dos(0x6800, nullptr, static_cast<uint16_t>(h));
    ASSERT_FALSE(r.carry()) << r.ax;
    // The handle is still open here, so the stamp can only come from the commit.
    EXPECT_EQ(host_time("LOG.TXT"), (LocalTime{2001, 2, 3, 10, 1, 15}));

    // Writes through either handle are one file's: closing the duplicate
    // brings the entry up to date, and a later close with nothing new
    // written leaves it.
    int copy = duplicate(h);
    // The write goes through h, yet it is the duplicate that is closed, so the note that the file
    // has changed must be shared by both handles.
    write_handle(h, " second");
    wait_75_seconds();
    close_handle(copy);
    EXPECT_EQ(host_time("LOG.TXT"), (LocalTime{2001, 2, 3, 10, 2, 30}));
    // Three waits make 225 seconds, so a stamp from the last close would read 10:03:45 instead of
    // 10:02:30.
    wait_75_seconds();
    close_handle(h);
    EXPECT_EQ(host_time("LOG.TXT"), (LocalTime{2001, 2, 3, 10, 2, 30}));
    EXPECT_EQ(read_file("LOG.TXT"), "first second");

    // h was closed above, so its number no longer names an open file.
    r = dos(0x6800, nullptr, static_cast<uint16_t>(h));
    EXPECT_TRUE(r.carry());
    EXPECT_EQ(r.ax, pc::DOSERR_INVALID_HANDLE);
    EXPECT_FALSE(dos(0x6800, nullptr, pc::HANDLE_STDOUT).carry()) << "a device has nothing to commit";
}

TEST_F(FileTimeTest, CommitIsNotThereBeforeVersionFour)
{
    // The version is read from config_ when the machine is built, so it is set before boot().
    config_.dos_version_major = 3;
    boot();
    int h = create_file("LOG.TXT");
    pc::Regs r = dos(0x6800, nullptr, static_cast<uint16_t>(h));
    EXPECT_TRUE(r.carry());
    EXPECT_EQ(r.ax, pc::DOSERR_INVALID_FUNCTION);
}

TEST_F(FileTimeTest, FilesLeftOpenWhenThePcStopsAreClosedWithTheirTimes)
{
    boot();
    int h = create_file("OPEN.TXT");
    write_handle(h, "never closed");
    wait_75_seconds();
    // Destroying the machine stands for the PC being switched off. With no DOS left to ask, the
    // checks below go to the host file alone, and TearDown finds the pointer already empty.
    machine_.reset();
    EXPECT_EQ(host_time("OPEN.TXT"), (LocalTime{2001, 2, 3, 10, 1, 15}));
    EXPECT_EQ(read_file("OPEN.TXT"), "never closed");
}

} // namespace dos_test
