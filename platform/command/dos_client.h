// The DOS services as a program of the PC calls them, through INT 21h,
// with its strings and buffers in host memory. Each call answers the DOS
// error code (0 when it succeeded), the way the program sees it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/memory.h"
#include "platform/regs.h"

namespace pc::command {

// One entry that find first or find next reported.
struct FoundEntry {
    std::string name;   // "NAME.EXT"
    uint8_t attr = 0;
    uint16_t time = 0;
    uint16_t date = 0;
    uint32_t size = 0;

    bool is_directory() const { return (attr & 0x10) != 0; }
};

struct FreeSpace {
    uint64_t free_bytes = 0;
    bool valid = false;
};

class DosClient {
public:
    DosClient();

    // Console: a character or text out through handle 1 (so Ctrl-C and
    // Ctrl-Break are looked for), a key without echo or break check, and
    // whether one waits (which does look for Ctrl-C).
    void write(std::string_view text);
    void write_char(char c);
    bool key_ready();
    uint8_t read_raw_key();

    int current_drive();                              // 0 = A:
    uint16_t select_drive(int drive);                 // fails for a drive that does not exist
    uint16_t current_directory(int drive, std::string& out);   // without the drive and first backslash
    uint16_t change_directory(const std::string& path);
    uint16_t make_directory(const std::string& path);
    uint16_t remove_directory(const std::string& path);
    FreeSpace free_space(int drive);

    uint16_t find_first(const std::string& pattern, uint8_t attr, FoundEntry& out);
    uint16_t find_next(FoundEntry& out);
    uint16_t attributes(const std::string& path, uint8_t& attr);

    uint16_t open(const std::string& path, uint8_t access, uint16_t& handle);
    uint16_t create(const std::string& path, uint16_t& handle);
    uint16_t read(uint16_t handle, void* buffer, uint16_t count, uint16_t& got);
    uint16_t write(uint16_t handle, const void* data, uint16_t count, uint16_t& put);
    uint16_t close(uint16_t handle);
    uint16_t file_time(uint16_t handle, uint16_t& time, uint16_t& date);
    uint16_t set_file_time(uint16_t handle, uint16_t time, uint16_t date);
    uint16_t erase(const std::string& path);
    uint16_t rename(const std::string& from, const std::string& to);

    uint8_t version_major();
    uint8_t version_minor();
    void set_vector(uint8_t n, FarPtr handler);

private:
    Regs call(uint16_t ax, const std::string* text = nullptr);
    uint16_t find_next_entry(FoundEntry& out);

    uint8_t dta_[128] = {};
};

} // namespace pc::command
