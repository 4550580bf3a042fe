// The streams over DOS files: open modes and their failures, reading past
// the end, cutting a file, and the buffered stream's read-ahead, pending
// writes, logical position and seeks inside the buffer.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <string>

#include "objects/buffered_stream.h"
#include "objects/file_stream.h"
#include "tests/objects/file_fixture.h"

namespace corvane::testing {
namespace {

// The DOS open call as AX takes it: function 3Dh in the high byte, access mode 2 (read and write)
// in the low byte.
constexpr uint16_t OPEN_READ_WRITE = 0x3D02;

// The character at offset i is the last digit of i, so a byte read back tells where it came from:
// offset 1024 holds '4'.
std::string digits(size_t n)
{
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += static_cast<char>('0' + i % 10);
    return s;
}

using FileStreamTest = FileTest;

TEST_F(FileStreamTest, CreatedFileHoldsWhatWasWrittenAndReadsItBack)
{
    {
        // The inner block destroys the writing stream before the host looks at the file and before
        // a second stream opens it.
        FileStream s("DATA.BIN", STREAM_CREATE);
        ASSERT_EQ(s.status, STREAM_OK);
        EXPECT_NE(s.handle, -1);
        s.write32(0x04030201);
        s.write_str("hi");
        // Four bytes for the number, one for the string's length and two for its characters.
        EXPECT_EQ(s.get_pos(), 7);
        EXPECT_EQ(s.get_size(), 7);
        EXPECT_EQ(s.get_pos(), 7) << "finding the size leaves the position";
    }
    // The \x02 escape ends before "hi" only because h is not a hex digit; a text starting with a
    // to f would be swallowed by it.
    EXPECT_EQ(read_file("DATA.BIN"), std::string("\x01\x02\x03\x04\x02hi", 7));

    FileStream s("DATA.BIN", STREAM_OPEN_READ);
    EXPECT_EQ(s.read32(), 0x04030201u);
    s.seek(4);
    OwnedString* text = s.read_str();
    EXPECT_EQ(text_of(text), "hi");
    free_string(text);
    EXPECT_EQ(s.status, STREAM_OK);
}

TEST_F(FileStreamTest, MissingFileFailsToOpenWithTheDosCode)
{
    FileStream s("NOWHERE.DSK", STREAM_OPEN_READ);
    EXPECT_EQ(s.status, STREAM_INIT_ERROR);
    // DOS error 2 is "file not found".
    EXPECT_EQ(s.error_info, 2);
    EXPECT_EQ(s.handle, -1);
    uint8_t buffer[4];
    // Filling with 0xFF first proves that the zeros checked below were put there by the failed
    // read.
    std::memset(buffer, 0xFF, sizeof buffer);
    s.read(buffer, sizeof buffer);
    EXPECT_EQ(buffer[0] | buffer[1] | buffer[2] | buffer[3], 0);
    EXPECT_EQ(s.get_pos(), -1);
    EXPECT_EQ(s.get_size(), -1);
    // The failed status alone must answer the read, the position and the size, without passing the
    // bad handle to DOS.
    EXPECT_EQ(dos_calls(DOS_READ) + dos_calls(DOS_SEEK), 0);
}

TEST_F(FileStreamTest, ReadingPastTheEndZeroFillsFromThenOnWithoutDos)
{
    write_file("ABC.TXT", "abc");
    FileStream s("ABC.TXT", STREAM_OPEN_READ);
    uint8_t buffer[5];
    std::memset(buffer, 0xFF, sizeof buffer);
    // Five bytes are asked of a file of three, so DOS can deliver only part of them.
    s.read(buffer, sizeof buffer);
    EXPECT_EQ(s.status, STREAM_READ_ERROR);
    // A short read is no error to DOS, so there is no DOS code to report, unlike the missing
    // file's 2.
    EXPECT_EQ(s.error_info, 0);
    for (uint8_t b : buffer)
        EXPECT_EQ(b, 0) << "even the bytes the file had";
    // The count is taken after the failing read, so the next check sees only calls made by the
    // read that follows it.
    int reads = dos_calls(DOS_READ);
    EXPECT_EQ(s.read16(), 0);
    EXPECT_EQ(dos_calls(DOS_READ), reads);
    EXPECT_EQ(s.status, STREAM_READ_ERROR);
}

TEST_F(FileStreamTest, CreateEmptiesTheFileAndTruncateCutsItAtThePosition)
{
    write_file("CUT.BIN", digits(10));
    FileStream s("CUT.BIN", STREAM_CREATE);
    EXPECT_EQ(s.get_size(), 0);
    s.write("abcdef", 6);
    s.seek(2);
    s.truncate();
    EXPECT_EQ(s.get_size(), 2);
    EXPECT_EQ(s.status, STREAM_OK);
    // The stream is still open here, so the cut has to be in the host's file already, not just in
    // the stream's own state.
    EXPECT_EQ(read_file("CUT.BIN"), "ab");
}

TEST_F(FileStreamTest, WritingNothingLeavesTheFileWhole)
{
    write_file("WHOLE.BIN", digits(10));
    FileStream s("WHOLE.BIN", OPEN_READ_WRITE);
    s.seek(4);
    // A DOS write of zero bytes cuts the file at the current position. Handed on to DOS, this call
    // would leave only "0123".
    s.write("", 0);
    EXPECT_EQ(s.status, STREAM_OK);
    EXPECT_EQ(read_file("WHOLE.BIN"), digits(10));
}

TEST_F(FileStreamTest, WritingAFileOpenedForReadingIsRefusedByDos)
{
    write_file("RO.BIN", "x");
    FileStream s("RO.BIN", STREAM_OPEN_READ);
    // Opening succeeds; it is the write that DOS turns down, and its code ends up in error_info.
    s.write8(1);
    EXPECT_EQ(s.status, STREAM_ERROR);
    EXPECT_EQ(s.error_info, 5);   // access denied
}

// ---- buffered -------------------------------------------------------------------

using BufferedStreamTest = FileTest;

TEST_F(BufferedStreamTest, ManySmallFieldsBecomeOneDosCall)
{
    {
        // 500 fields of two bytes make 1000, which fits in the 1024-byte buffer, so nothing forces
        // an early write.
        BufferedStream s("FIELDS.BIN", STREAM_CREATE, 1024);
        for (uint16_t i = 0; i < 500; ++i)
            s.write16(i);
        EXPECT_EQ(dos_calls(DOS_WRITE), 0) << "everything still waits in the buffer";
        EXPECT_EQ(s.get_pos(), 1000);
    }
    EXPECT_EQ(dos_calls(DOS_WRITE), 1) << "written out when the stream is destroyed";
    std::string bytes = read_file("FIELDS.BIN");
    ASSERT_EQ(bytes.size(), 1000u);
    // Field 300 starts at byte 600 and is stored low byte first: 0x2C, then 0x01, which is 44 +
    // 256.
    EXPECT_EQ(static_cast<uint8_t>(bytes[2 * 300]) | (static_cast<uint8_t>(bytes[2 * 300 + 1]) << 8), 300);

    BufferedStream s("FIELDS.BIN", STREAM_OPEN_READ, 1024);
    bool all_equal = true;
    // One flag stands for all 500 fields; after the first mismatch the && stops further reads.
    for (uint16_t i = 0; i < 500; ++i)
        all_equal = all_equal && s.read16() == i;
    EXPECT_TRUE(all_equal);
    EXPECT_EQ(dos_calls(DOS_READ), 1);
    EXPECT_EQ(s.status, STREAM_OK);
}

TEST_F(BufferedStreamTest, PositionIsTheLogicalOneNotTheFiles)
{
    write_file("LONG.TXT", digits(3000));
    BufferedStream s("LONG.TXT", STREAM_OPEN_READ, 1024);
    char ten[10];
    s.read(ten, sizeof ten);
    EXPECT_EQ(s.get_pos(), 10);
    // The qualified call goes past the buffered override and asks for the position of the DOS file
    // itself.
    EXPECT_EQ(s.FileStream::get_pos(), 1024) << "the file is a whole buffer further";
    EXPECT_EQ(s.get_size(), 3000);
    // The buffer had been filled up to 1024 but only 10 bytes were used, so the file goes back by
    // 1014 and the buffer is left empty.
    EXPECT_EQ(s.FileStream::get_pos(), 10) << "finding the size gave the read-ahead back";
    EXPECT_EQ(s.buf_ptr, 0);
    EXPECT_EQ(s.buf_end, 0);
}

TEST_F(BufferedStreamTest, SeekInsideTheReadAheadReadsNothingAgain)
{
    write_file("LONG.TXT", digits(3000));
    BufferedStream s("LONG.TXT", STREAM_OPEN_READ, 1024);
    char some[100];
    s.read(some, sizeof some);
    int reads = dos_calls(DOS_READ);
    // The rows depend on their order, as each one starts with the buffer the row before it left.
    // The read for 1024 brings bytes 1024 to 2047, which is why 1500 costs nothing and 2999 costs
    // one more.
    const struct {
        int32_t to;
        int reads_after;
    } seeks[] = {
        {20, 0},     // back inside the buffer
        {1000, 0},   // forward inside it
        {0, 0},      // its first byte
        {1024, 1},   // just behind it: read again
        {1500, 0},   // inside the buffer that read brought
        {2999, 1},   // the last byte, in the next one
    };
    for (const auto& c : seeks) {
        SCOPED_TRACE(c.to);
        s.seek(c.to);
        EXPECT_EQ(s.get_pos(), c.to);
        EXPECT_EQ(s.read8(), '0' + c.to % 10);
        EXPECT_EQ(dos_calls(DOS_READ) - reads, c.reads_after);
        // Moving the baseline on makes each row count only its own DOS reads.
        reads = dos_calls(DOS_READ);
    }
    EXPECT_EQ(s.status, STREAM_OK);
}

TEST_F(BufferedStreamTest, PendingWritesReachTheFileBeforeTheNextRead)
{
    write_file("MIXED.BIN", digits(10));
    {
        BufferedStream s("MIXED.BIN", OPEN_READ_WRITE, 1024);
        // These two bytes stay in the buffer at first. The read has to write them out, or it would
        // start at offset 0 instead of 2.
        s.write("AB", 2);
        char three[3];
        s.read(three, sizeof three);
        EXPECT_EQ(std::string(three, 3), "234");
        EXPECT_EQ(read_file("MIXED.BIN"), "AB23456789") << "written before the read started";
        // And a write after a read lands at the logical position, not
        // behind the read-ahead.
        s.write("x", 1);
        // Two bytes written, three read and one written give 6. The x therefore replaces the digit
        // at offset 5, although the read-ahead had taken the file to its end.
        EXPECT_EQ(s.get_pos(), 6);
    }
    EXPECT_EQ(read_file("MIXED.BIN"), "AB234x6789");
}

TEST_F(BufferedStreamTest, WritesLargerThanTheBufferArriveWhole)
{
    std::string text = digits(1000);
    {
        BufferedStream s("BIG.TXT", STREAM_CREATE, 16);
        s.write(text.data(), static_cast<uint16_t>(text.size()));
        // 1000 bytes are 62 buffers of 16 and 8 more, so a size taken without the buffer could
        // miss the tail.
        EXPECT_EQ(s.get_size(), 1000) << "the size includes what was pending";
        s.seek(990);
        s.truncate();
    }
    EXPECT_EQ(read_file("BIG.TXT"), text.substr(0, 990));
}

TEST_F(BufferedStreamTest, ReadingPastTheEndZeroFillsTheWholeDestination)
{
    write_file("ABC.TXT", "abc");
    BufferedStream s("ABC.TXT", STREAM_OPEN_READ, 1024);
    uint8_t buffer[5];
    std::memset(buffer, 0xFF, sizeof buffer);
    s.read(buffer, sizeof buffer);
    EXPECT_EQ(s.status, STREAM_READ_ERROR);
    for (uint8_t b : buffer)
        EXPECT_EQ(b, 0);
    // Once a read has failed, the logical position is reported as -1 as well, even though the file
    // did open.
    EXPECT_EQ(s.get_pos(), -1);
}

TEST_F(BufferedStreamTest, AFullDiskShowsWhenThePendingDataIsWritten)
{
    // The host refuses to let the file grow past 1500 bytes, as a full disk
    // would.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with an
    // error that the stream can report.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered; the hard one stays as it was, so the process may raise the
    // soft one again afterwards.
    small.rlim_cur = 1500;
    setrlimit(RLIMIT_FSIZE, &small);

    std::string text = digits(2000);
    BufferedStream s("FULL.BIN", STREAM_CREATE, 1024);
    // The first 1024 bytes fit under the limit of 1500. The other 976 wait in the buffer and would
    // take the file to 2000, so the failure shows only at the flush.
    s.write(text.data(), static_cast<uint16_t>(text.size()));
    EXPECT_EQ(s.status, STREAM_OK) << "only the first buffer has gone out";
    s.flush();
    int16_t after_flush = s.status;

    // The limit and the signal handler hold for the whole process, so both are put back before the
    // final check.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(after_flush, STREAM_WRITE_ERROR);
}

TEST_F(BufferedStreamTest, WithoutABufferTheStreamFailsToOpen)
{
    BufferedStream s("NONE.BIN", STREAM_CREATE, 0);
    EXPECT_EQ(s.status, STREAM_INIT_ERROR);
    // A loop that copies as much as the buffer has room for would never advance with a size of 0;
    // the failed status has to end the write first.
    s.write("abc", 3);   // dropped, not stuck
    EXPECT_EQ(s.get_pos(), -1);
}

} // namespace
} // namespace corvane::testing
