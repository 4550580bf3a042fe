// A stream over a DOS file handle: every read, write and seek is one DOS
// call. Once the status is not 0 it reads zeros, drops writes and reports
// positions as -1, so a caller may run a whole load or store and look at the
// status once at the end.
#pragma once

#include <cstdint>
#include <string_view>

#include "objects/stream.h"

namespace corvane {

// Open modes: DOS function words, passed to DOS as they stand.
inline constexpr uint16_t STREAM_CREATE = 0x3C00;     // create, or empty an existing file, for reading and writing
inline constexpr uint16_t STREAM_OPEN_READ = 0x3D00;  // open an existing file for reading
inline constexpr uint16_t STREAM_CREATE_NEW = 0x5B00; // create a file for reading and writing; refused (80) when the name is taken

// File names are cut to this length.
inline constexpr int MAX_STREAM_NAME_LENGTH = 79;

class FileStream : public Stream {
public:
    // Opens or creates the file; a refusal gives STREAM_INIT_ERROR with the
    // DOS error code (2: no such file) and leaves `handle` at -1.
    FileStream(std::string_view name, uint16_t mode);
    // Closes the handle if it is open.
    ~FileStream() override;

    int32_t get_pos() override;
    int32_t get_size() override;
    void read(void* buffer, uint16_t count) override;
    void seek(int32_t position) override;
    // Cuts the file at the current position.
    void truncate() override;
    void write(const void* buffer, uint16_t count) override;

    int16_t handle = -1;

protected:
    // The DOS calls themselves, for the buffered stream: each answers the DOS
    // error code, 0 on success, and leaves the status alone.
    uint16_t dos_read(void* buffer, uint16_t count, uint16_t& got);
    uint16_t dos_write(const void* buffer, uint16_t count, uint16_t& put);
    // Moves the file position (method 0 from the start, 1 from the current
    // position, 2 from the end) and gives the new one.
    uint16_t dos_seek(uint8_t method, int32_t offset, int32_t& position);
};

} // namespace corvane
