// A program whose buffer is host memory says how large it is, and DOS keeps
// inside it: reads and writes stop at its end, and a string must end within
// it. Each buffer here is larger than the size given, so a byte written or
// read past the stated end shows.
#include <cstring>
#include <string>

#include "platform/dos_directories.h"
#include "platform/dos_errors.h"
#include "platform/dos_files.h"
#include "tests/platform/dos_fixture.h"

namespace dos_test {

class HostBufferTest : public DosTest {
protected:
    pc::Regs call(uint16_t ax, void* buffer, size_t size, uint16_t bx = 0, uint16_t cx = 0)
    {
        pc::Regs r;
        r.ax = ax;
        r.bx = bx;
        r.cx = cx;
        r.host_buffer = buffer;
        r.host_buffer_size = size;
        pc::int86(0x21, r);
        return r;
    }
};

TEST_F(HostBufferTest, ReadAndWriteStopAtTheEndOfTheBuffer)
{
    write_file("DATA.TXT", "0123456789");
    boot();
    int h = open_file("DATA.TXT", pc::ACCESS_READ_WRITE);
    ASSERT_GE(h, 0);

    std::string buffer(16, '#');
    pc::Regs r = call(0x3F00, buffer.data(), 4, static_cast<uint16_t>(h), 10);
    ASSERT_FALSE(r.carry());
    EXPECT_EQ(r.ax, 4) << "a short read, as at the end of a file";
    EXPECT_EQ(buffer, "0123############");
    EXPECT_EQ(read_handle(h, 3), "456") << "what did not fit is still to be read";

    std::string data = "abcdefgh";
    r = call(0x4000, data.data(), 2, static_cast<uint16_t>(h), 8);
    ASSERT_FALSE(r.carry());
    EXPECT_EQ(r.ax, 2);
    close_handle(h);
    EXPECT_EQ(read_file("DATA.TXT"), "0123456ab9");
}

TEST_F(HostBufferTest, AStringMustEndWithinTheBuffer)
{
    write_file("A.TXT", "x");
    boot();
    char name[] = "A.TXT";   // its zero is the sixth byte
    EXPECT_EQ(call(0x3D00, name, 5).ax, pc::DOSERR_PATH_NOT_FOUND);
    pc::Regs r = call(0x3D00, name, 6);
    ASSERT_FALSE(r.carry()) << r.ax;
    close_handle(r.ax);

    // Rename: the new name after the old one's zero must end in the buffer too.
    char names[] = "A.TXT\0B.TXT";
    EXPECT_EQ(call(0x5600, names, 6).ax, pc::DOSERR_PATH_NOT_FOUND);
    EXPECT_EQ(call(0x5600, names, 11).ax, pc::DOSERR_PATH_NOT_FOUND);
    EXPECT_FALSE(call(0x5600, names, sizeof names).carry());
    EXPECT_EQ(read_file("B.TXT"), "x");
}

TEST_F(HostBufferTest, ASmallDiskTransferAreaKeepsItsBounds)
{
    write_file("ONE.TXT", "1");
    write_file("TWO.TXT", "22");
    boot();
    // Room for the search state only: the entries found do not fit.
    uint8_t dta[pc::DTA_RECORD_SIZE + 8];
    std::memset(dta, 0xEE, sizeof dta);
    call(0x1A00, dta, pc::DTA_ATTR);
    char pattern[] = "*.TXT";
    ASSERT_FALSE(call(0x4E00, pattern, sizeof pattern).carry());
    EXPECT_FALSE(call(0x4F00, nullptr, 0).carry()) << "the search goes on from the state kept";
    EXPECT_TRUE(call(0x4F00, nullptr, 0).carry());
    for (size_t i = pc::DTA_ATTR; i < sizeof dta; ++i)
        ASSERT_EQ(dta[i], 0xEE) << "byte " << i << " lies past the buffer";

    pc::Regs r = call(0x2F00, nullptr, 0);
    EXPECT_EQ(r.host_buffer, dta);
    EXPECT_EQ(r.host_buffer_size, size_t{pc::DTA_ATTR});
}

TEST_F(HostBufferTest, ConsoleStringsAndLinesInHostMemory)
{
    boot();
    char text[] = "Hello$, world";
    call(0x0900, text, sizeof text);
    EXPECT_EQ(screen_, "Hello");
    char unended[] = "abc$";
    call(0x0900, unended, 3);
    EXPECT_EQ(screen_, "Helloabc") << "no '$' in the buffer: it ends with the buffer";

    // A line buffer that claims more room than it has takes no more than fits.
    uint8_t line[16];
    std::memset(line, 0xEE, sizeof line);
    line[0] = 200;
    type_keys({0x1E61, 0x3062, 0x2E63, 0x2064, 0x1C0D});   // a b c d Enter
    call(0x0A00, line, 5);
    EXPECT_EQ(line[1], 2) << "two characters and the CR fill the five bytes";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(line + 2), 3), "ab\r");
    EXPECT_EQ(line[5], 0xEE);
}

} // namespace dos_test
