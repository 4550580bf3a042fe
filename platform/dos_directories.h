// Drives and directories as DOS functions: select and current drive,
// free space, make, remove and change directory, the current directory,
// and find first/next, which fill the disk transfer area.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/drive_map.h"
#include "platform/regs.h"

namespace pc {

class Dos;

// The find record in the DTA: the search state DOS keeps for find next,
// then the entry found.
inline constexpr size_t DTA_DRIVE = 0x00;
inline constexpr size_t DTA_TEMPLATE = 0x01;     // 11 bytes
inline constexpr size_t DTA_SEARCH_ATTR = 0x0C;
inline constexpr size_t DTA_SEARCH_ID = 0x0D;    // dword
inline constexpr size_t DTA_NEXT_INDEX = 0x11;   // dword
inline constexpr size_t DTA_ATTR = 0x15;
inline constexpr size_t DTA_TIME = 0x16;
inline constexpr size_t DTA_DATE = 0x18;
inline constexpr size_t DTA_SIZE = 0x1A;
inline constexpr size_t DTA_NAME = 0x1E;         // 13 bytes, zero-terminated
inline constexpr size_t DTA_RECORD_SIZE = 0x2B;

class DosDirectories {
public:
    explicit DosDirectories(Dos& dos);
    DosDirectories(const DosDirectories&) = delete;
    DosDirectories& operator=(const DosDirectories&) = delete;

    void select_drive(Regs& r);       // 0x0E
    void current_drive(Regs& r);      // 0x19
    void free_space(Regs& r);         // 0x36
    void make_directory(Regs& r);     // 0x39
    void remove_directory(Regs& r);   // 0x3A
    void change_directory(Regs& r);   // 0x3B
    void current_directory(Regs& r);  // 0x47
    void find_first(Regs& r);         // 0x4E
    void find_next(Regs& r);          // 0x4F

private:
    struct Search {
        uint32_t id = 0;
        std::vector<DosEntry> matches;
    };

    void report(const Search& search, uint32_t index);

    Dos& dos_;
    std::deque<Search> searches_;
    uint32_t next_search_id_ = 1;
};

} // namespace pc
