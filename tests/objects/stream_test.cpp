/*
 * Drives the stream's typed reads and writes through a stream over a byte vector, so the tests can
 * compare the exact bytes. A test writes its fields, seeks back to 0 and reads them in the same
 * order, since nothing in the bytes tells one field from the next. Errors stay in the status, and
 * reads after one give zeros or null. The last test uses the bare base class, whose missing
 * operations end the program.
 */
#include "objects/stream.h"

#include <string>
#include <vector>

#include "heap_fixture.h"
#include "tests/support/memory_stream.h"

namespace corvane::testing {
namespace {

using Bytes = std::vector<uint8_t>;
using StreamTest = HeapTest;

TEST_F(StreamTest, TypedFieldsAreLittleEndian)
{
    MemoryStream s;
    s.write8(0xAB);
    s.write16(0x1234);
    // -2 is 0xFFFE as 16 bits, so FE comes before FF in the bytes.
    s.write_int16(-2);
    s.write32(0xDEADBEEF);
    s.write_bool(true);
    s.write_bool(false);
    EXPECT_EQ(s.bytes, (Bytes{0xAB, 0x34, 0x12, 0xFE, 0xFF, 0xEF, 0xBE, 0xAD, 0xDE, 1, 0}));

    s.seek(0);
    EXPECT_EQ(s.read8(), 0xAB);
    EXPECT_EQ(s.read16(), 0x1234);
    EXPECT_EQ(s.read_int16(), -2);
    EXPECT_EQ(s.read32(), 0xDEADBEEFu);
    EXPECT_TRUE(s.read_bool());
    EXPECT_FALSE(s.read_bool());
    EXPECT_EQ(s.status, STREAM_OK);
}

TEST_F(StreamTest, StringFormIsALengthByteAndTheCharactersInOneWrite)
{
    MemoryStream s;
    OwnedString* hello = own_string("Hello");
    s.write_str(hello);
    EXPECT_EQ(s.bytes, (Bytes{5, 'H', 'e', 'l', 'l', 'o'}));
    EXPECT_EQ(s.write_calls, 1);
    free_string(hello);

    s.write_str(nullptr);
    s.write_str("");
    s.write_str(std::string(300, 'y'));
    // Six bytes of "Hello", one zero length byte each for null and "", then 255 characters with
    // their length byte; the other 45 are cut.
    EXPECT_EQ(s.bytes.size(), 6u + 1 + 1 + 256);
    EXPECT_EQ(s.bytes[6], 0);
    EXPECT_EQ(s.bytes[7], 0);
    EXPECT_EQ(s.bytes[8], 255);

    s.seek(0);
    OwnedString* back = s.read_str();
    EXPECT_EQ(text_of(back), "Hello");
    // Null and "" were stored alike, so both come back as null, and that is no error.
    EXPECT_EQ(s.read_str(), nullptr);
    EXPECT_EQ(s.read_str(), nullptr);
    OwnedString* longest = s.read_str();
    EXPECT_EQ(text_of(longest), std::string(255, 'y'));
    EXPECT_EQ(s.status, STREAM_OK);
    free_string(back);
    free_string(longest);
}

TEST_F(StreamTest, StringWhileMemoryIsLowIsARefusedRead)
{
    // The two bytes behind the string would read as 0x1234; the zero below shows that the refusal
    // also stops the reads after it.
    MemoryStream s(Bytes{3, 'a', 'b', 'c', 0x34, 0x12});
    set_heap_hook([](uint16_t) { return 1; });
    set_heap_end(heap_top());
    EXPECT_EQ(s.read_str(), nullptr);
    EXPECT_EQ(s.status, STREAM_READ_ERROR);
    EXPECT_EQ(s.read16(), 0);
}

TEST_F(StreamTest, ErrorSetsStatusAndDetail)
{
    MemoryStream s;
    s.error(STREAM_GET_ERROR, 77);
    EXPECT_EQ(s.status, STREAM_GET_ERROR);
    EXPECT_EQ(s.error_info, 77);
    s.flush();  // the base flush does nothing
    EXPECT_EQ(s.status, STREAM_GET_ERROR);
}

TEST_F(StreamTest, ReadingPastTheEndGivesZerosFromThenOn)
{
    MemoryStream s(Bytes{0x01, 0x02, 0x03});
    // The three bytes that are there must not show up as a partial value such as 0x030201.
    EXPECT_EQ(s.read32(), 0u);
    EXPECT_EQ(s.status, STREAM_READ_ERROR);
    EXPECT_EQ(s.read8(), 0);
    EXPECT_EQ(s.read_str(), nullptr);
}

using StreamDeathTest = StreamTest;

TEST_F(StreamDeathTest, AbstractOperationsStopWithRunTimeError211)
{
    struct Case {
        const char* name;
        void (*operation)(Stream&);
    };
    // The typed helpers serve as a way in: read8 ends in the abstract read and write_str in the
    // abstract write.
    const Case cases[] = {
        {"get_pos", [](Stream& s) { s.get_pos(); }},
        {"get_size", [](Stream& s) { s.get_size(); }},
        {"read", [](Stream& s) { s.read8(); }},
        {"seek", [](Stream& s) { s.seek(0); }},
        {"truncate", [](Stream& s) { s.truncate(); }},
        {"write", [](Stream& s) { s.write_str("x"); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Stream s;
        // The operation runs in a child process, so its exit with 211 leaves the loop free to go
        // on to the next case.
        EXPECT_EXIT(test.operation(s), ::testing::ExitedWithCode(211), "");
    }
}

} // namespace
} // namespace corvane::testing
