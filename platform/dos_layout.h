// Where DOS puts things in conventional memory. The program is loaded with
// its program segment prefix at PROGRAM_PSP_SEGMENT; its memory block runs
// from there to the end of conventional memory. Its code, data and stack
// take the first paragraphs; the runtime's heap starts at
// PROGRAM_HEAP_SEGMENT and ends where the block ends.
#pragma once

#include <cstdint>

namespace pc {

inline constexpr uint16_t DOS_DATA_SEGMENT = 0x0070;        // DOS's own data, the drive tables
inline constexpr uint16_t FIRST_MCB_SEGMENT = 0x0600;       // the memory-control-block chain starts here
inline constexpr uint16_t ENVIRONMENT_SEGMENT = 0x0610;     // the program's environment block (2 KiB)
inline constexpr uint16_t PROGRAM_PSP_SEGMENT = 0x0700;     // the program's memory block
inline constexpr uint16_t PROGRAM_HEAP_SEGMENT = 0x1800;    // first paragraph of the heap
inline constexpr uint16_t PROGRAM_DTA_OFFSET = 0x80;        // the default DTA, in the PSP

// The paragraph just past conventional memory for a machine of `kb` KiB.
constexpr uint16_t conventional_end_segment(int kb) { return static_cast<uint16_t>(kb * 64); }

} // namespace pc
