/*
 * Holds topic positions in a heap block of exactly `index_size` entries, filled from a stream or
 * by `add`, and stored in the layout the stream constructor reads: a 16-bit count, then 32-bit
 * positions. Count and block must change together, because the block is freed by the size computed
 * from the count.
 */
#include "help/help_index.h"

#include <algorithm>

#include "core/heap.h"
#include "core/memory.h"
#include "objects/stream.h"

namespace corvane {

namespace {

constexpr int32_t STORED_POSITION = 4;

size_t positions_bytes(int count)
{
    return sizeof(int32_t) * static_cast<size_t>(count);
}

} // namespace

HelpIndex::HelpIndex(Stream& s)
{
    const uint16_t count = s.read16();
    const int32_t here = s.get_pos();
    const int32_t size = s.get_size();
    if (s.status != STREAM_OK)
        return;
    // A count of 100 needs 400 bytes still in the stream; checking before the allocation keeps a
    // damaged count from claiming memory.
    if (count > MAX_HELP_INDEX_SIZE || here < 0 || int32_t{count} * STORED_POSITION > size - here) {
        s.error(STREAM_READ_ERROR, 0);
        return;
    }
    if (count == 0 || !s.has_room())
        return;
    positions = static_cast<int32_t*>(alloc_checked(positions_bytes(count)));
    if (!positions) {
        s.error(STREAM_READ_ERROR, 0);
        return;
    }
    index_size = count;
    for (int i = 0; i < count; ++i)
        positions[i] = static_cast<int32_t>(s.read32());
}

HelpIndex::~HelpIndex()
{
    if (positions)
        heap_free(positions, positions_bytes(index_size));
}

void HelpIndex::store(Stream& s) const
{
    s.write16(index_size);
    for (int i = 0; i < index_size; ++i)
        s.write32(static_cast<uint32_t>(positions[i]));
}

int32_t HelpIndex::position(int number) const
{
    return number >= 0 && number < index_size ? positions[number] : -1;
}

// Adding number 5 to an empty index makes six entries, with 0 to 4 zero; adding a number again
// overwrites its position.
bool HelpIndex::add(int number, int32_t pos)
{
    if (number < 0 || number >= MAX_HELP_INDEX_SIZE)
        return false;
    if (number >= index_size) {
        const int grown_size = number + 1;
        auto* grown = static_cast<int32_t*>(alloc_checked(positions_bytes(grown_size)));
        // The old block is still in place here, so a failed allocation loses nothing.
        if (!grown)
            return false;
        std::fill_n(grown, grown_size, 0);
        if (positions) {
            std::copy_n(positions, index_size, grown);
            heap_free(positions, positions_bytes(index_size));
        }
        positions = grown;
        index_size = static_cast<uint16_t>(grown_size);
    }
    positions[number] = pos;
    return true;
}

} // namespace corvane
