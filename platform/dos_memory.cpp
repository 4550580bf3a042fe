/*
 * Hands out conventional memory in paragraphs through a chain of memory control blocks, where each
 * header takes one paragraph and its size leads to the next. add_block lays the first blocks end
 * to end; allocate, release and resize then work on the chain, walking it with find_mcb first and
 * stopping if it is damaged. Segments passed in and out name the paragraph after a header, so the
 * header itself is at segment - 1. release only marks a block free; free neighbours are joined
 * later, by allocate, split or resize.
 */
#include "platform/dos_memory.h"

#include <algorithm>

#include "platform/dos_errors.h"
#include "platform/memory.h"

namespace pc {

namespace {

uint8_t signature(uint16_t mcb)
{
    return peek8(linear(mcb, MCB_SIGNATURE));
}

uint16_t owner(uint16_t mcb)
{
    return peek16(linear(mcb, MCB_OWNER));
}

uint16_t size(uint16_t mcb)
{
    return peek16(linear(mcb, MCB_SIZE));
}

// The sum is cut to 16 bits without a check against the end of memory, so the chain must be known
// to be good; find_mcb does the same sum in 32 bits for that reason.
uint16_t next(uint16_t mcb)
{
    return static_cast<uint16_t>(mcb + size(mcb) + 1);
}

void write_mcb(uint16_t mcb, uint8_t sig, uint16_t who, uint16_t paragraphs)
{
    poke8(linear(mcb, MCB_SIGNATURE), sig);
    poke16(linear(mcb, MCB_OWNER), who);
    poke16(linear(mcb, MCB_SIZE), paragraphs);
}

} // namespace

DosMemory::DosMemory(uint16_t first_mcb, uint16_t end_segment)
    : first_mcb_(first_mcb), end_segment_(end_segment), next_layout_(first_mcb)
{
}

void DosMemory::add_block(uint16_t paragraphs, uint16_t who, std::string_view name)
{
    if (next_layout_ != first_mcb_) {
        // The block laid out before this one is no longer the last.
        uint16_t mcb = first_mcb_;
        while (next(mcb) != next_layout_)
            mcb = next(mcb);
        poke8(linear(mcb, MCB_SIGNATURE), MCB_MIDDLE);
    }
    write_mcb(next_layout_, MCB_LAST, who, paragraphs);
    set_name(static_cast<uint16_t>(next_layout_ + 1), name);
    // The extra 1 is the header: one at 0x0600 with 0x0E paragraphs puts the next header at
    // 0x060F, whose block starts at 0x0610.
    next_layout_ = static_cast<uint16_t>(next_layout_ + paragraphs + 1);
}

uint16_t DosMemory::find_mcb(uint16_t target, bool& found) const
{
    found = false;
    uint16_t mcb = first_mcb_;
    for (;;) {
        uint8_t sig = signature(mcb);
        if (sig != MCB_MIDDLE && sig != MCB_LAST)
            return DOSERR_MCB_DESTROYED;
        // The whole chain is walked, so a broken tail is seen before any change.
        if (mcb == target)
            found = true;
        if (sig == MCB_LAST)
            return DOSERR_NONE;
        uint32_t following = uint32_t(mcb) + size(mcb) + 1;
        if (following >= end_segment_)
            return DOSERR_MCB_DESTROYED;
        mcb = static_cast<uint16_t>(following);
    }
}

// Stricter than find_mcb, which accepts a last block of any size: here the last block must also
// end exactly at end_segment_.
bool DosMemory::is_intact() const
{
    bool found = false;
    if (find_mcb(0xFFFF, found) != DOSERR_NONE)
        return false;
    uint16_t mcb = first_mcb_;
    while (signature(mcb) == MCB_MIDDLE)
        mcb = next(mcb);
    return uint32_t(mcb) + size(mcb) + 1 == end_segment_;
}

void DosMemory::merge_free_after(uint16_t mcb)
{
    while (signature(mcb) == MCB_MIDDLE) {
        uint16_t following = next(mcb);
        if (owner(following) != MCB_OWNER_FREE)
            return;
        // The swallowed header becomes usable memory, so sizes 10 and 20 join to 31. Taking over
        // the follower's signature makes this block the last one if the follower was, which ends
        // the loop.
        write_mcb(mcb, signature(following), owner(mcb), static_cast<uint16_t>(size(mcb) + size(following) + 1));
    }
}

void DosMemory::split(uint16_t mcb, uint16_t paragraphs)
{
    uint16_t have = size(mcb);
    if (have <= paragraphs)
        return;
    uint16_t rest = static_cast<uint16_t>(mcb + paragraphs + 1);
    // The rest is written before the block itself because it inherits the old signature. Splitting
    // 100 paragraphs at 40 leaves 59, as one goes to the new header; splitting 41 at 40 leaves a
    // free block of size 0.
    write_mcb(rest, signature(mcb), MCB_OWNER_FREE, static_cast<uint16_t>(have - paragraphs - 1));
    set_name(static_cast<uint16_t>(rest + 1), {});
    write_mcb(mcb, MCB_MIDDLE, owner(mcb), paragraphs);
    merge_free_after(rest);
}

uint16_t DosMemory::allocate(uint16_t paragraphs, uint16_t who, uint16_t& segment, uint16_t& largest)
{
    largest = 0;
    bool found = false;
    if (uint16_t err = find_mcb(0xFFFF, found))
        return err;
    // First fit: the lowest free block that is large enough is taken. Free neighbours are joined
    // on the way, even when the request fails in the end, and largest then holds the biggest block
    // found.
    for (uint16_t mcb = first_mcb_;; mcb = next(mcb)) {
        if (owner(mcb) == MCB_OWNER_FREE) {
            merge_free_after(mcb);
            if (size(mcb) >= paragraphs) {
                split(mcb, paragraphs);
                poke16(linear(mcb, MCB_OWNER), who);
                set_name(static_cast<uint16_t>(mcb + 1), {});
                segment = static_cast<uint16_t>(mcb + 1);
                return DOSERR_NONE;
            }
            largest = std::max(largest, size(mcb));
        }
        if (signature(mcb) == MCB_LAST)
            return DOSERR_NOT_ENOUGH_MEMORY;
    }
}

// Segment 0 wraps to a header at 0xFFFF, which is not in the chain, and so gets the invalid block
// error.
uint16_t DosMemory::release(uint16_t segment)
{
    bool found = false;
    if (uint16_t err = find_mcb(static_cast<uint16_t>(segment - 1), found))
        return err;
    if (!found)
        return DOSERR_INVALID_BLOCK;
    poke16(linear(static_cast<uint16_t>(segment - 1), MCB_OWNER), MCB_OWNER_FREE);
    return DOSERR_NONE;
}

uint16_t DosMemory::resize(uint16_t segment, uint16_t paragraphs, uint16_t& largest)
{
    uint16_t mcb = static_cast<uint16_t>(segment - 1);
    bool found = false;
    if (uint16_t err = find_mcb(mcb, found))
        return err;
    if (!found)
        return DOSERR_INVALID_BLOCK;
    // Growing takes the free blocks that follow; count them before
    // touching anything, so a refused request changes nothing.
    uint32_t available = size(mcb);
    // Each free follower adds its header too: a block of 10 followed by free blocks of 5 and 4 can
    // grow to 10 + 6 + 5 = 21.
    for (uint16_t m = mcb; signature(m) == MCB_MIDDLE && owner(next(m)) == MCB_OWNER_FREE; m = next(m))
        available += size(next(m)) + 1u;
    if (paragraphs > available) {
        largest = static_cast<uint16_t>(std::min<uint32_t>(available, 0xFFFF));
        return DOSERR_NOT_ENOUGH_MEMORY;
    }
    if (paragraphs > size(mcb))
        merge_free_after(mcb);
    // After growing, this returns what the merge took beyond the request; when shrinking, it frees
    // the tail. The block never moves, so its segment stays valid.
    split(mcb, paragraphs);
    return DOSERR_NONE;
}

// Joins free neighbours as a side effect of allocate, and answers 0 when the chain is damaged.
uint16_t DosMemory::largest_free()
{
    uint16_t segment = 0;
    uint16_t largest = 0;
    // Asking for everything fails and reports the biggest free block.
    if (allocate(0xFFFF, MCB_OWNER_FREE, segment, largest) == DOSERR_NONE)
        return 0xFFFF;
    return largest;
}

void DosMemory::set_owner(uint16_t segment, uint16_t who)
{
    poke16(linear(static_cast<uint16_t>(segment - 1), MCB_OWNER), who);
}

// Longer names are cut to 8 bytes and shorter ones padded with zeros, so a name of exactly 8 has
// no zero after it.
void DosMemory::set_name(uint16_t segment, std::string_view name)
{
    uint32_t at = linear(static_cast<uint16_t>(segment - 1), MCB_NAME);
    for (uint32_t i = 0; i < 8; ++i)
        poke8(at + i, i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
}

} // namespace pc
