// Conventional memory as DOS hands it out: a chain of memory control
// blocks, each a paragraph before its block ('M', or 'Z' for the last;
// owner; size in paragraphs; name), allocated first fit.
#pragma once

#include <cstdint>
#include <string_view>

namespace pc {

inline constexpr uint8_t MCB_MIDDLE = 'M';
inline constexpr uint8_t MCB_LAST = 'Z';
inline constexpr uint16_t MCB_OWNER_FREE = 0x0000;
inline constexpr uint16_t MCB_OWNER_DOS = 0x0008;
inline constexpr uint16_t MCB_SIGNATURE = 0;   // byte
inline constexpr uint16_t MCB_OWNER = 1;       // word: PSP of the owner
inline constexpr uint16_t MCB_SIZE = 3;        // word: paragraphs after the MCB
inline constexpr uint16_t MCB_NAME = 8;        // 8 bytes, zero-padded

class DosMemory {
public:
    // The chain from `first_mcb` up to `end_segment` (exclusive).
    DosMemory(uint16_t first_mcb, uint16_t end_segment);

    // Lay out one block after another; the last one gets the 'Z' mark.
    void add_block(uint16_t paragraphs, uint16_t owner, std::string_view name = {});

    // Each returns a DOS error code (0 on success). On DOSERR_NOT_ENOUGH_MEMORY
    // `largest` is the biggest size that would have succeeded.
    uint16_t allocate(uint16_t paragraphs, uint16_t owner, uint16_t& segment, uint16_t& largest);
    uint16_t release(uint16_t segment);
    uint16_t resize(uint16_t segment, uint16_t paragraphs, uint16_t& largest);

    uint16_t largest_free();
    void set_owner(uint16_t segment, uint16_t owner);
    void set_name(uint16_t segment, std::string_view name);

    // The block sizes as the chain holds them: false when it is broken.
    bool is_intact() const;

private:
    uint16_t find_mcb(uint16_t mcb, bool& found) const;
    void merge_free_after(uint16_t mcb);
    void split(uint16_t mcb, uint16_t paragraphs);

    uint16_t first_mcb_;
    uint16_t end_segment_;
    uint16_t next_layout_;
};

} // namespace pc
