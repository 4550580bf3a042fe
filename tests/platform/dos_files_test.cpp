/*
 * Drives the INT 21h file calls on a booted machine and checks both the registers that come back
 * and the host directory mounted as C:. A test lays out its host files, boots, makes its calls,
 * and closes a written handle before reading the file from the host. The open and create helpers
 * return a handle, or the DOS error code negated, so one integer carries either result. The
 * console tests use the fixture's keyboard and teletype doubles, which boot() installs, so keys
 * can be typed only after it.
 */
#include <sys/stat.h>

#include "platform/dos_errors.h"
#include "platform/dos_files.h"
#include "tests/platform/dos_fixture.h"

namespace dos_test {

using FileTest = DosTest;

TEST_F(FileTest, CreateWriteSeekReadRoundTrip)
{
    boot();
    int h = create_file("C:\\NOTES.TXT");
    ASSERT_GE(h, 5) << "handles 0-4 belong to the standard devices";
    EXPECT_EQ(write_handle(h, "hello, world"), 12);

    pc::Regs r = dos(0x4200, nullptr, static_cast<uint16_t>(h), 0, 7);   // seek to 7 from the start
    ASSERT_FALSE(r.carry());
    EXPECT_EQ(r.ax, 7);
    // A hundred bytes are asked for, but only five lie between position 7 and the end at 12; a
    // short read is no error.
    EXPECT_EQ(read_handle(h, 100), "world");

    // CX:DX is a signed 32-bit offset: FFFF:FFFB is -5, and 12 - 5 = 7.
    r = dos(0x4202, nullptr, static_cast<uint16_t>(h), 0xFFFF, 0xFFFB);   // 5 back from the end
    EXPECT_EQ(r.ax, 7);
    EXPECT_EQ(write_handle(h, "W"), 1);
    // Position 5 lies before the "W" just written at 7, so the cut takes that away too and "hello"
    // remains.
    dos(0x4200, nullptr, static_cast<uint16_t>(h), 0, 5);
    EXPECT_EQ(write_handle(h, ""), 0) << "a write of nothing cuts the file here";
    close_handle(h);
    EXPECT_EQ(read_file("NOTES.TXT"), "hello");

    h = open_file("notes.txt");
    ASSERT_GE(h, 0) << "lookups ignore case";
    EXPECT_EQ(read_handle(h, 3), "hel");
    r = dos(0x4201, nullptr, static_cast<uint16_t>(h), 0, 0);
    EXPECT_EQ(r.ax, 3) << "seek by 0 from the current position tells it";
    // FFFF:FFF0 is -16, which from position 3 would lead to -13.
    r = dos(0x4201, nullptr, static_cast<uint16_t>(h), 0xFFFF, 0xFFF0);
    EXPECT_TRUE(r.carry()) << "no position before the start";
    close_handle(h);
}

TEST_F(FileTest, ReadsIntoTheMemoryImageThroughDsDx)
{
    write_file("DATA.BIN", "ABCDEF");
    boot();
    int h = open_file("DATA.BIN");
    ASSERT_GE(h, 0);
    // No host buffer is given, so the read must go to DS:DX in the PC's own memory.
    pc::Regs r;
    r.ax = 0x3F00;
    r.bx = static_cast<uint16_t>(h);
    r.cx = 4;
    r.ds = 0x2000;
    r.dx = 0x0010;
    pc::int86(0x21, r);
    ASSERT_FALSE(r.carry());
    EXPECT_EQ(r.ax, 4);
    // 2000:0010 is linear 0x20010. The bytes 41 42 43 44 read as a little-endian double word give
    // 0x44434241.
    EXPECT_EQ(pc::peek32(pc::linear(0x2000, 0x10)), 0x44434241u);
}

TEST_F(FileTest, CreatingANewFileNeverTouchesOneThatIsThere)
{
    write_file("TAKEN.TXT", "keep");
    fs::create_directories(root_ / "SUB");
    boot();

    // The name as it stands, the same name in another case and a directory each count as taken.
    for (const char* taken : {"TAKEN.TXT", "taken.txt", "SUB"}) {
        pc::Regs refused = dos(0x5B00, taken);
        EXPECT_TRUE(refused.carry()) << taken;
        EXPECT_EQ(refused.ax, pc::DOSERR_FILE_EXISTS) << taken;
    }
    EXPECT_EQ(read_file("TAKEN.TXT"), "keep");

    // The handle comes back in AX and is passed on as BX; the calls below return registers of
    // their own, so r keeps it.
    pc::Regs r = dos(0x5B00, "FRESH.TXT");
    ASSERT_FALSE(r.carry());
    EXPECT_FALSE(dos(0x4000, "new", r.ax, 3).carry());
    EXPECT_FALSE(dos(0x3E00, nullptr, r.ax).carry());
    EXPECT_EQ(read_file("FRESH.TXT"), "new");
    EXPECT_TRUE(dos(0x5B00, "FRESH.TXT").carry()) << "the second time the name is taken";
}

TEST_F(FileTest, ErrorCodes)
{
    write_file("LOCKED.TXT", "x");
    // Taking the host's write permission away is what makes the file read-only to DOS.
    chmod((root_ / "LOCKED.TXT").c_str(), 0444);
    fs::create_directories(root_ / "SUB");
    boot();

    // A missing file in a folder that exists gives "file not found"; a missing folder or an
    // unmounted drive gives "path not found".
    EXPECT_EQ(open_file("MISSING.TXT"), -pc::DOSERR_FILE_NOT_FOUND);
    EXPECT_EQ(open_file("NODIR\\FILE.TXT"), -pc::DOSERR_PATH_NOT_FOUND);
    EXPECT_EQ(open_file("Q:\\FILE.TXT"), -pc::DOSERR_PATH_NOT_FOUND);
    EXPECT_EQ(open_file("LOCKED.TXT", pc::ACCESS_WRITE), -pc::DOSERR_ACCESS_DENIED);
    EXPECT_EQ(create_file("LOCKED.TXT"), -pc::DOSERR_ACCESS_DENIED);
    EXPECT_EQ(open_file("SUB"), -pc::DOSERR_ACCESS_DENIED) << "a directory is no file";
    EXPECT_EQ(open_file("LOCKED.TXT", 5), -pc::DOSERR_INVALID_ACCESS);
    EXPECT_EQ(create_file("BAD|NAME.TXT"), -pc::DOSERR_PATH_NOT_FOUND);
    // Handle 42 lies beyond the table of 20, while 19 is inside it but not open; both get the same
    // error.
    EXPECT_EQ(dos(0x4000, "", 42).ax, pc::DOSERR_INVALID_HANDLE);
    EXPECT_EQ(dos(0x3E00, nullptr, 19).ax, pc::DOSERR_INVALID_HANDLE);

    // This handle stays open on purpose: it is the first of the 15 files that fill the table, and
    // the loop below adds 14.
    int h = open_file("LOCKED.TXT");
    ASSERT_GE(h, 0);
    pc::Regs r = dos(0x4000, "y", static_cast<uint16_t>(h), 1);
    EXPECT_TRUE(r.carry());
    EXPECT_EQ(r.ax, pc::DOSERR_ACCESS_DENIED) << "a handle opened for reading refuses writes";

    // Handles 0-4 are taken, so 15 more files fill the table of 20.
    for (int i = 1; i < pc::DOS_HANDLE_COUNT - 5; ++i)
        ASSERT_GE(open_file("LOCKED.TXT"), 0) << i;
    EXPECT_EQ(open_file("LOCKED.TXT"), -pc::DOSERR_TOO_MANY_OPEN_FILES);
    EXPECT_EQ(create_file("NEW.TXT"), -pc::DOSERR_TOO_MANY_OPEN_FILES);
    EXPECT_EQ(dos(0x4400, nullptr, 99).ax, pc::DOSERR_INVALID_HANDLE);
}

TEST_F(FileTest, AttributesFollowHostPermissions)
{
    write_file("FILE.TXT", "x");
    boot();
    pc::Regs r = dos(0x4300, "FILE.TXT");
    ASSERT_FALSE(r.carry());
    EXPECT_EQ(r.cx, pc::DOSATTR_ARCHIVE);

    // The attributes travel in CX; the 0 before them is an unused BX.
    r = dos(0x4301, "FILE.TXT", 0, pc::DOSATTR_READ_ONLY | pc::DOSATTR_ARCHIVE);
    ASSERT_FALSE(r.carry());
    struct stat st {};
    stat((root_ / "FILE.TXT").c_str(), &st);
    // Read-only means that owner, group and others have all lost the write bit.
    EXPECT_EQ(st.st_mode & 0222, 0u);
    EXPECT_EQ(dos(0x4300, "FILE.TXT").cx, pc::DOSATTR_READ_ONLY | pc::DOSATTR_ARCHIVE);
    EXPECT_EQ(dos(0x4100, "FILE.TXT").ax, pc::DOSERR_ACCESS_DENIED) << "read-only files cannot be erased";

    dos(0x4301, "FILE.TXT", 0, pc::DOSATTR_ARCHIVE);
    EXPECT_EQ(dos(0x4300, "FILE.TXT").cx, pc::DOSATTR_ARCHIVE);
    // A file cannot be turned into a directory by its attributes.
    EXPECT_EQ(dos(0x4301, "FILE.TXT", 0, pc::DOSATTR_DIRECTORY).ax, pc::DOSERR_ACCESS_DENIED);
    r = dos(0x4100, "FILE.TXT");
    EXPECT_FALSE(r.carry());
    EXPECT_FALSE(fs::exists(root_ / "FILE.TXT"));
    EXPECT_EQ(dos(0x4100, "FILE.TXT").ax, pc::DOSERR_FILE_NOT_FOUND);

    // The read-only attribute governs later opens, not the handle that the create itself returns.
    int h = create_file("RO.TXT", pc::DOSATTR_READ_ONLY);
    ASSERT_GE(h, 0);
    EXPECT_EQ(write_handle(h, "still writable through this handle"), 34);
    close_handle(h);
    EXPECT_EQ(dos(0x4300, "RO.TXT").cx & pc::DOSATTR_READ_ONLY, pc::DOSATTR_READ_ONLY);
}

TEST_F(FileTest, RenameMovesWithinTheDrive)
{
    write_file("OLD.TXT", "content");
    write_file("TAKEN.TXT", "other");
    fs::create_directories(root_ / "SUB");
    boot();
    // The host buffer holds both names, one after the other.
    std::string names = std::string("OLD.TXT") + '\0' + "SUB\\NEW.TXT";
    // c_str() points at the whole string, so DOS can read on past the inner zero to the second
    // name; the string's own final zero ends that one.
    pc::Regs r = dos(0x5600, names.c_str());
    ASSERT_FALSE(r.carry()) << r.ax;
    EXPECT_EQ(read_file("SUB/NEW.TXT"), "content");

    names = std::string("SUB\\NEW.TXT") + '\0' + "TAKEN.TXT";
    // A rename does not replace a file that is already there.
    EXPECT_EQ(dos(0x5600, names.c_str()).ax, pc::DOSERR_ACCESS_DENIED);
    names = std::string("GONE.TXT") + '\0' + "X.TXT";
    EXPECT_EQ(dos(0x5600, names.c_str()).ax, pc::DOSERR_FILE_NOT_FOUND);
    names = std::string("TAKEN.TXT") + '\0' + "NODIR\\X.TXT";
    EXPECT_EQ(dos(0x5600, names.c_str()).ax, pc::DOSERR_PATH_NOT_FOUND);
}

TEST_F(FileTest, DeviceInformationAndFileTime)
{
    write_file("A.TXT", "x");
    boot();
    pc::Regs r = dos(0x4400, nullptr, 1);
    EXPECT_EQ(r.dx, pc::DEVINFO_CONSOLE);
    int h = open_file("A.TXT", pc::ACCESS_READ_WRITE);
    r = dos(0x4400, nullptr, static_cast<uint16_t>(h));
    // The low bits hold the drive number counted from A: = 0, so C: is 2. The not-written flag
    // goes with the first write, as the next check shows.
    EXPECT_EQ(r.dx, pc::DEVINFO_NOT_WRITTEN | 2) << "a file on C: not yet written";
    write_handle(h, "y");
    EXPECT_EQ(dos(0x4400, nullptr, static_cast<uint16_t>(h)).dx, 2);

    // 3 February 1991, 00:05:30.
    uint16_t time = (5 << 5) | 15;
    // 11<<9 | 2<<5 | 3 = 0x1643. The seconds in the time above are 15, which stands for 30.
    uint16_t date = ((1991 - 1980) << 9) | (2 << 5) | 3;
    r = dos(0x5701, nullptr, static_cast<uint16_t>(h), time, date);
    ASSERT_FALSE(r.carry());
    close_handle(h);
    // The file is opened again so that the time is read back after the close and not from the
    // handle it was set on.
    h = open_file("A.TXT");
    r = dos(0x5700, nullptr, static_cast<uint16_t>(h));
    EXPECT_EQ(r.cx, time);
    EXPECT_EQ(r.dx, date);
}

TEST_F(FileTest, ConsoleOutputGoesToTheTeletype)
{
    boot();
    EXPECT_EQ(write_handle(1, "Runtime error 203.\r\n"), 20);
    // The result counts the three bytes taken, not the columns shown: the tab at column 1 becomes
    // seven spaces, up to column 8.
    EXPECT_EQ(write_handle(2, "a\tb"), 3);
    EXPECT_EQ(screen_, "Runtime error 203.\r\na       b") << "the console expands tabs";
}

TEST_F(FileTest, ConsoleInputIsCookedLines)
{
    boot();
    // Each word has the scan code in its high byte and the character in its low byte.
    type_keys({0x1E61, 0x3062, 0x0E08, 0x2E63, 0x1C0D, 0x2064, 0x1C0D});   // a b BS c Enter d Enter
    EXPECT_EQ(read_handle(0, 0), "");
    EXPECT_EQ(screen_, "") << "a read of nothing waits for no line";
    // Backspace removes the b, so the line is "ac" with CR LF. This read takes two characters, and
    // the next gets only the rest of that line although it asks for ten.
    EXPECT_EQ(read_handle(0, 2), "ac");
    EXPECT_EQ(read_handle(0, 10), "\r\n");
    EXPECT_EQ(read_handle(0, 10), "d\r\n");
    // The echo rubs out a character with backspace, space, backspace.
    EXPECT_EQ(screen_, "ab\b \bc\r\nd\r\n");
}

} // namespace dos_test
