// A file stream with a buffer in front of DOS, so the many one- and two-byte
// fields of a load or a store become a few DOS calls. The buffer holds
// either read-ahead data (`buf_ptr` < `buf_end`: read from the file, not yet
// delivered; the file position is just behind it) or written data
// (`buf_ptr` > `buf_end` = 0: the first `buf_ptr` bytes wait to be written),
// or nothing (both 0).
#pragma once

#include <cstdint>
#include <string_view>

#include "objects/file_stream.h"

namespace corvane {

class BufferedStream : public FileStream {
public:
    // A buffer of `size` bytes from the heap; without one (no memory, or a
    // size of 0) the stream fails with STREAM_INIT_ERROR.
    BufferedStream(std::string_view name, uint16_t mode, uint16_t size);
    // Writes out what is pending, closes the file, frees the buffer.
    ~BufferedStream() override;

    // Writes out pending data, or gives back to the file what was read
    // ahead, so that the file position is the logical one.
    void flush() override;
    int32_t get_pos() override;
    int32_t get_size() override;
    void read(void* buffer, uint16_t count) override;
    // Inside the read-ahead data only the buffer position moves.
    void seek(int32_t position) override;
    void truncate() override;
    void write(const void* buffer, uint16_t count) override;

    uint8_t* buffer = nullptr;   // owned: `buf_size` bytes on the heap
    uint16_t buf_size = 0;
    uint16_t buf_ptr = 0;
    uint16_t buf_end = 0;

private:
    // What comes next decides which buffer contents may stay.
    enum class Access { WRITE, READ, NONE };
    // Makes the buffer fit for the access; false when the status is not 0
    // afterwards.
    bool settle(Access next);
};

} // namespace corvane
