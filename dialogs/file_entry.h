// One directory entry as the file dialog lists it: the attribute byte, the
// packed date and time, the size and an 8.3 name, in a 22-byte record that
// is also its form on a stream. The dialogs' file commands are here too.
#pragma once

#include <cstdint>
#include <string_view>

namespace corvane {

class Stream;

inline constexpr uint16_t CMD_FILE_OPEN = 800;
inline constexpr uint16_t CMD_FILE_REPLACE = 801;
inline constexpr uint16_t CMD_FILE_CLEAR = 802;
// Passed to the file dialog's `valid` only, never sent as an event.
inline constexpr uint16_t CMD_FILE_INIT = 803;
// Broadcast with the focused entry of a file list as its info.
inline constexpr uint16_t CMD_FILE_FOCUSED = 806;

inline constexpr int FILE_ENTRY_NAME_LENGTH = 12;
inline constexpr size_t FILE_ENTRY_SIZE = 22;

// The date and time of an entry made up for lack of a real one:
// 1 January 1980, midnight.
inline constexpr uint32_t FILE_TIME_1980 = 0x00210000;

#pragma pack(push, 1)
struct FileEntry {
    uint8_t attr = 0;
    uint32_t time = 0;   // DOS date in the high word, time in the low one
    uint32_t size = 0;
    uint8_t name[FILE_ENTRY_NAME_LENGTH + 1] = {};  // a length byte, then the characters

    std::string_view name_view() const;
    // Cut to 12 characters.
    void set_name(std::string_view text);
    bool is_directory() const;
};
#pragma pack(pop)
static_assert(sizeof(FileEntry) == FILE_ENTRY_SIZE);

// A record from the program's heap, or null when memory would run low;
// freed with free_file_entry.
FileEntry* new_file_entry();
void free_file_entry(FileEntry* entry);

// The 22 bytes, little-endian. A stored name longer than 12 characters
// is damaged: it is cut, and the stream is put in its error state.
void read_file_entry(Stream& s, FileEntry& entry);
void write_file_entry(Stream& s, const FileEntry& entry);

} // namespace corvane
