#include "core/memory.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/heap.h"
#include "platform/dos_layout.h"
#include "platform/pc.h"

namespace corvane {

uint16_t low_memory_size = DEFAULT_LOW_MEMORY_SIZE;
uint16_t max_cache_memory = DEFAULT_MAX_CACHE_MEMORY;
pc::FarPtr cache_bottom{};
uint16_t null_on_failure = 0;

namespace {

constexpr uint16_t DOS_RESIZE_BLOCK = 0x4A00;

// The heap the cache area was last set up for.
bool g_started = false;
uint32_t g_started_generation = 0;
// The paragraph where the program's memory block ends, as last resized.
constexpr uint32_t BLOCK_END_UNCHANGED = 0x10000;
uint32_t g_block_end = BLOCK_END_UNCHANGED;

// Cache state from an earlier heap means nothing on a new one.
void ensure_started()
{
    if (!g_started || g_started_generation != heap_generation())
        start_memory();
}

uint16_t segment_of(pc::FarPtr p) { return static_cast<uint16_t>(p.linear() >> 4); }
uint32_t paragraph(uint16_t seg) { return uint32_t(seg) << 4; }

uint16_t buffer_size(uint16_t seg) { return pc::peek16(paragraph(seg) + CACHE_HEADER_BUFFER_SIZE); }
pc::FarPtr buffer_owner(uint16_t seg) { return pc::peek_far(paragraph(seg) + CACHE_HEADER_OWNER); }

void* buffer_start(uint16_t seg) { return from_far(pc::FarPtr{CACHE_HEADER_SIZE, seg}); }

// Owners' pointer variables are host pointers kept in the image.
void set_owner_pointer(pc::FarPtr owner, void* value)
{
    if (void* variable = from_far(owner))
        std::memcpy(variable, &value, sizeof value);
}

// A header that does not chain up to the heap end exactly means the area
// was written over; the buffers found so far are let go and the area is
// taken as empty.
void abandon_cache_area(const std::vector<uint16_t>& valid)
{
    for (uint16_t seg : valid)
        set_owner_pointer(buffer_owner(seg), nullptr);
    uint32_t end = heap_end().linear();
    if (cache_bottom.linear() < end)
        take_back_heap_memory(cache_bottom.linear(), end - cache_bottom.linear());
    cache_bottom = heap_end();
}

} // namespace

void start_memory()
{
    uint32_t generation = heap_generation();
    if (!g_started || generation != g_started_generation)
        g_block_end = BLOCK_END_UNCHANGED;
    g_started_generation = generation;
    g_started = true;
    set_heap_hook(heap_hook);
    cache_bottom = heap_end();
    null_on_failure = 0;
}

void release_all_cache_buffers()
{
    ensure_started();
    while (segment_of(cache_bottom) < segment_of(heap_end()))
        release_cache_buffer(buffer_start(segment_of(cache_bottom)));
}

bool memory_is_low()
{
    return static_cast<uint16_t>(heap_end().seg - heap_top().seg) < low_memory_size;
}

void* alloc_checked(size_t size)
{
    ensure_started();
    null_on_failure = 1;
    void* block = heap_get(size);
    null_on_failure = 0;
    if (block && memory_is_low()) {
        heap_free(block, size);
        return nullptr;
    }
    return block;
}

void acquire_cache_buffer(void*& owner, uint16_t size)
{
    ensure_started();
    // A second buffer for the same variable would orphan the first one.
    if (owner)
        release_cache_buffer(owner);
    owner = nullptr;
    pc::FarPtr owner_address = to_far(&owner);
    if (owner_address.is_null())
        return;

    uint32_t paragraphs = (uint32_t(size) + CACHE_HEADER_SIZE + 15) / 16;
    uint16_t bottom = segment_of(cache_bottom);
    if (paragraphs > bottom)
        return;
    auto seg = static_cast<uint16_t>(bottom - paragraphs);
    uint16_t end = segment_of(heap_end());
    if (seg <= heap_top().seg || uint32_t(end - seg) > max_cache_memory || g_block_end < end)
        return;

    lend_heap_memory(paragraph(seg), paragraphs * 16);
    pc::poke16(paragraph(seg) + CACHE_HEADER_BUFFER_SIZE, static_cast<uint16_t>(paragraphs));
    pc::poke_far(paragraph(seg) + CACHE_HEADER_OWNER, owner_address);
    cache_bottom = pc::FarPtr{0, seg};
    owner = buffer_start(seg);
}

void release_cache_buffer(void* p)
{
    ensure_started();
    uint16_t end = segment_of(heap_end());
    uint16_t seg = segment_of(cache_bottom);
    if (seg >= end)
        return;
    if (p && !pc::in_image(p))
        return;
    uint16_t wanted = p ? segment_of(to_far(p)) : 0;

    // Walk up from the most recent buffer, remembering those passed.
    std::vector<uint16_t> passed;
    for (;;) {
        uint16_t size = buffer_size(seg);
        if (size == 0 || uint32_t(seg) + size > end) {
            abandon_cache_area(passed);
            return;
        }
        if (p && seg == wanted)
            break;
        if (seg + size == end) {
            // The oldest buffer: it goes when null was asked for; a pointer
            // that is no cache buffer releases nothing.
            if (p)
                return;
            break;
        }
        passed.push_back(seg);
        seg = static_cast<uint16_t>(seg + size);
    }

    uint16_t freed = buffer_size(seg);
    set_owner_pointer(buffer_owner(seg), nullptr);
    // Close the gap: the nearer buffers move up first, so nothing is
    // overwritten before it has moved; the copy runs from the top down.
    for (auto it = passed.rbegin(); it != passed.rend(); ++it) {
        uint16_t from = *it;
        auto to = static_cast<uint16_t>(from + freed);
        std::memmove(pc::image_ptr(paragraph(to)), pc::image_ptr(paragraph(from)), paragraph(buffer_size(from)));
        set_owner_pointer(buffer_owner(to), buffer_start(to));
    }
    take_back_heap_memory(paragraph(segment_of(cache_bottom)), paragraph(freed));
    cache_bottom.seg = static_cast<uint16_t>(segment_of(cache_bottom) + freed);
    cache_bottom.off = 0;
}

bool resize_program_block(pc::FarPtr top)
{
    ensure_started();
    uint32_t end = uint32_t(top.seg) + (uint32_t(top.off) + 15) / 16;
    if (end < pc::PROGRAM_PSP_SEGMENT || end > 0xFFFF)
        return false;
    // The heap's blocks stay inside the program's memory.
    if ((end << 4) < heap_top().linear())
        return false;

    // Cache buffers belong to the block as it is, and DOS writes its block
    // header at the new end, possibly over one of them: they go first.
    release_all_cache_buffers();
    // Heap memory past the block's end is DOS's while the block is short.
    uint32_t heap_limit = heap_end().linear();
    uint32_t lent_from = std::min<uint32_t>(g_block_end << 4, heap_limit);
    uint32_t new_end = std::min<uint32_t>(end << 4, heap_limit);
    if (new_end < lent_from)
        lend_heap_memory(new_end, lent_from - new_end);
    pc::Regs r;
    r.ax = DOS_RESIZE_BLOCK;
    r.es = pc::PROGRAM_PSP_SEGMENT;
    r.bx = static_cast<uint16_t>(end - pc::PROGRAM_PSP_SEGMENT);
    pc::int86(0x21, r);
    if (r.carry()) {
        if (new_end < lent_from)
            take_back_heap_memory(new_end, lent_from - new_end);
        return false;
    }
    if (new_end > lent_from)
        take_back_heap_memory(lent_from, new_end - lent_from);

    g_block_end = end;
    if (end > heap_end().seg)
        set_heap_end(pc::FarPtr{0, static_cast<uint16_t>(end)});
    cache_bottom = heap_end();
    return true;
}

int heap_hook(uint16_t size)
{
    if (size == 0) {
        ensure_started();
        // Each release moves the rest up by the freed size, until the whole
        // cache area lies above the new top.
        while (cache_bottom.linear() < heap_top().linear())
            release_cache_buffer(nullptr);
    }
    return null_on_failure;
}

} // namespace corvane
