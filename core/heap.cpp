#include "core/heap.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "core/runtime.h"
#include "platform/dos_layout.h"
#include "platform/pc.h"

#ifdef CORVANE_HEAP_CHECKS
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace corvane {

namespace {

// Offsets of the heap variables in their paragraph.
constexpr uint32_t VARIABLES = uint32_t(HEAP_VARIABLES_SEGMENT) << 4;
constexpr uint32_t VAR_ORIGIN = VARIABLES + 0;
constexpr uint32_t VAR_TOP = VARIABLES + 4;
constexpr uint32_t VAR_END = VARIABLES + 8;
constexpr uint32_t VAR_FREE_LIST = VARIABLES + 12;

// A free block starts with the far address of the next free block (the list
// is kept in address order) and its own size in bytes.
constexpr uint32_t NODE_NEXT = 0;
constexpr uint32_t NODE_SIZE = 4;

// The heap never reaches video memory, however much memory is configured.
constexpr uint32_t CONVENTIONAL_LIMIT = pc::VGA_WINDOW_BEGIN;

int default_hook(uint16_t) { return 0; }

HeapHook g_hook = default_hook;
uint32_t g_generation = 0;
HeapRequestWatch g_watch = nullptr;
bool g_watching = false;
// Memory taken away by a test: address -> size, whole granules.
std::map<uint32_t, uint32_t> g_ballast;

#ifdef CORVANE_HEAP_CHECKS
// The checked heap's live blocks: address -> the size asked for.
std::map<uint32_t, uint32_t> g_live;

void poison(uint32_t addr, uint32_t bytes)
{
    if (bytes > 0)
        ASAN_POISON_MEMORY_REGION(pc::image_ptr(addr), bytes);
}

void unpoison(uint32_t addr, uint32_t bytes)
{
    if (bytes > 0)
        ASAN_UNPOISON_MEMORY_REGION(pc::image_ptr(addr), bytes);
}

// A free block is poisoned whole; only the heap itself looks at its header,
// for as long as this lives.
class NodeHeader {
public:
    explicit NodeHeader(uint32_t node) : node_(node) { unpoison(node_, HEAP_GRANULE); }
    ~NodeHeader() { poison(node_, HEAP_GRANULE); }
    NodeHeader(const NodeHeader&) = delete;
    NodeHeader& operator=(const NodeHeader&) = delete;

private:
    uint32_t node_;
};

[[noreturn]] void bad_free(const char* what, uint32_t addr, size_t bytes)
{
    std::fprintf(stderr, "heap: %s of %zu bytes at %04X:%04X\n", what, bytes, addr >> 4, addr & 15);
    __sanitizer_print_stack_trace();
    std::abort();
}
#else
void poison(uint32_t, uint32_t) {}
void unpoison(uint32_t, uint32_t) {}

class NodeHeader {
public:
    explicit NodeHeader(uint32_t) {}
};
#endif

// The heap is plain RAM below video memory, so its words are read and
// written straight in the image, without the device checks of `peek`.
uint32_t load32(uint32_t addr)
{
    const uint8_t* b = pc::image_ptr(addr);
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

void store32(uint32_t addr, uint32_t value)
{
    uint8_t* b = pc::image_ptr(addr);
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<uint8_t>(value >> (8 * i));
}

constexpr pc::FarPtr normalised(uint32_t linear)
{
    return pc::FarPtr{static_cast<uint16_t>(linear & 15), static_cast<uint16_t>(linear >> 4)};
}

// Address variables hold normalised far addresses; 0 stands for null.
uint32_t load_address(uint32_t addr)
{
    uint32_t far = load32(addr);
    return ((far >> 16) << 4) + (far & 0xFFFF);
}

void store_address(uint32_t addr, uint32_t linear)
{
    pc::FarPtr p = normalised(linear);
    store32(addr, uint32_t(p.off) | (uint32_t(p.seg) << 16));
}

uint32_t node_next(uint32_t node)
{
    NodeHeader header(node);
    return load_address(node + NODE_NEXT);
}

uint32_t node_size(uint32_t node)
{
    NodeHeader header(node);
    return load32(node + NODE_SIZE);
}

void set_node(uint32_t node, uint32_t next, uint32_t size)
{
    NodeHeader header(node);
    store_address(node + NODE_NEXT, next);
    store32(node + NODE_SIZE, size);
}

// The link that points at `node`: the list head when there is no previous node.
void set_link(uint32_t previous, uint32_t node)
{
    if (!previous) {
        store_address(VAR_FREE_LIST, node);
        return;
    }
    NodeHeader header(previous);
    store_address(previous + NODE_NEXT, node);
}

void ensure_heap()
{
    if (load32(VAR_ORIGIN) == 0)
        init_heap();
}

// Sizes are whole granules, and in a checked heap the red zone after them;
// anything larger than the memory image can never be met and reports 0.
uint32_t block_size(size_t bytes)
{
    if (bytes > pc::MEMORY_SIZE)
        return 0;
    size_t rounded = (std::max<size_t>(bytes, 1) + HEAP_GRANULE - 1) & ~(HEAP_GRANULE - 1);
    return static_cast<uint32_t>(rounded + HEAP_RED_ZONE);
}

void* request_failed(size_t bytes)
{
    uint16_t reported = static_cast<uint16_t>(std::min<size_t>(std::max<size_t>(bytes, 1), 0xFFFF));
    if (g_hook(reported) == 0)
        run_error(RTE_HEAP_OVERFLOW);
    return nullptr;
}

void* hand_out(uint32_t block, size_t bytes, uint32_t size)
{
    uint8_t* p = pc::image_ptr(block);
#ifdef CORVANE_HEAP_CHECKS
    // Only what was asked for may be touched: the rest is the red zone.
    g_live[block] = static_cast<uint32_t>(bytes);
    unpoison(block, static_cast<uint32_t>(bytes));
    std::memset(p, 0, bytes);
    poison(block + static_cast<uint32_t>(bytes), size - static_cast<uint32_t>(bytes));
#else
    (void)bytes;
    std::memset(p, 0, size);
#endif
    return p;
}

void release_block(uint32_t addr, uint32_t size);

#ifdef CORVANE_HEAP_CHECKS
// Whether `addr` lies in memory the heap holds free: on the free list or
// between the top and the end.
bool is_free_memory(uint32_t addr)
{
    if (addr >= load_address(VAR_TOP))
        return true;
    for (uint32_t node = load_address(VAR_FREE_LIST); node != 0 && node <= addr; node = node_next(node)) {
        if (addr < node + node_size(node))
            return true;
    }
    return false;
}
#endif

} // namespace

void init_heap()
{
    assert(pc::Machine::exists() && "the heap lives in a machine's memory");
    uint32_t origin = uint32_t(pc::PROGRAM_HEAP_SEGMENT) << 4;
    uint32_t end = uint32_t(pc::conventional_end_segment(pc::Machine::current().config().memory_kb)) << 4;
    end = std::clamp(end, origin, CONVENTIONAL_LIMIT);
    store_address(VAR_ORIGIN, origin);
    store_address(VAR_TOP, origin);
    store_address(VAR_END, end);
    store32(VAR_FREE_LIST, 0);
    g_hook = default_hook;
    g_ballast.clear();
    ++g_generation;
#ifdef CORVANE_HEAP_CHECKS
    g_live.clear();
    poison(origin, end - origin);
#endif
}

void* heap_get(size_t bytes)
{
    ensure_heap();
    if (g_watch && !g_watching) {
        g_watching = true;
        g_watch(bytes);
        g_watching = false;
    }
    uint32_t size = block_size(bytes);
    if (size == 0)
        return request_failed(bytes);

    // First fit from the free list; the rest of a larger block stays free.
    uint32_t previous = 0;
    for (uint32_t node = load_address(VAR_FREE_LIST); node != 0; previous = node, node = node_next(node)) {
        uint32_t have = node_size(node);
        if (have < size)
            continue;
        uint32_t next = node_next(node);
        if (have > size) {
            set_node(node + size, next, have - size);
            next = node + size;
        }
        set_link(previous, next);
        return hand_out(node, bytes, size);
    }

    uint32_t top = load_address(VAR_TOP);
    uint32_t end = load_address(VAR_END);
    if (end < top || end - top < size)
        return request_failed(bytes);
    store_address(VAR_TOP, top + size);
    // The hook may move the cache area out of the new block's way; the block
    // is cleared only after that, so what moves is never the caller's data.
    g_hook(0);
    return hand_out(top, bytes, size);
}

void heap_free(void* block, size_t bytes)
{
    if (!block)
        return;
#ifdef CORVANE_HEAP_CHECKS
    if (!pc::in_image(block)) {
        std::fprintf(stderr, "heap: freeing %zu bytes at %p, which is no heap memory\n", bytes, block);
        __sanitizer_print_stack_trace();
        std::abort();
    }
#else
    if (!pc::in_image(block))
        return;
#endif
    ensure_heap();
    uint32_t addr = pc::image_address(block);
    uint32_t size = block_size(bytes);
#ifdef CORVANE_HEAP_CHECKS
    auto live = g_live.find(addr);
    if (live == g_live.end())
        bad_free(is_free_memory(addr) ? "double free" : "free of no block", addr, bytes);
    if (block_size(live->second) != size)
        bad_free(("free with the wrong size (the block has " + std::to_string(live->second) + ")").c_str(), addr,
                 bytes);
    g_live.erase(live);
    poison(addr, size);
#endif
    release_block(addr, size);
}

namespace {

// Puts the `size` bytes at `addr` back on the free list, or lowers the top.
void release_block(uint32_t addr, uint32_t size)
{
    uint32_t origin = load_address(VAR_ORIGIN);
    uint32_t top = load_address(VAR_TOP);
    // A pointer that is not a heap block is left alone rather than trusted.
    if (size == 0 || addr < origin || (addr - origin) % HEAP_GRANULE != 0 || addr > top || top - addr < size)
        return;

    uint32_t before_previous = 0;
    uint32_t previous = 0;
    uint32_t node = load_address(VAR_FREE_LIST);
    while (node != 0 && node < addr) {
        before_previous = previous;
        previous = node;
        node = node_next(node);
    }
    uint32_t previous_size = previous ? node_size(previous) : 0;
    // Freeing a block twice, or one that overlaps a free block, changes nothing.
    if ((previous && previous + previous_size > addr) || (node && addr + size > node))
        return;

    if (addr + size == top) {
        // The topmost block: the top falls, and takes a free block just below along.
        if (previous && previous + previous_size == addr) {
            set_link(before_previous, 0);
            addr = previous;
        }
        store_address(VAR_TOP, addr);
        return;
    }

    if (previous && previous + previous_size == addr) {
        uint32_t merged = previous_size + size;
        uint32_t next = node;
        if (node && previous + merged == node) {
            merged += node_size(node);
            next = node_next(node);
        }
        set_node(previous, next, merged);
        return;
    }
    uint32_t next = node;
    if (node && addr + size == node) {
        size += node_size(node);
        next = node_next(node);
    }
    set_node(addr, next, size);
    set_link(previous, addr);
}

} // namespace

pc::FarPtr heap_origin()
{
    ensure_heap();
    return normalised(load_address(VAR_ORIGIN));
}

pc::FarPtr heap_top()
{
    ensure_heap();
    return normalised(load_address(VAR_TOP));
}

pc::FarPtr heap_end()
{
    ensure_heap();
    return normalised(load_address(VAR_END));
}

void set_heap_end(pc::FarPtr end)
{
    ensure_heap();
    // The end follows a memory block, so it is a paragraph boundary; it
    // never falls below the blocks in use nor rises into video memory.
    uint32_t top = load_address(VAR_TOP);
    uint32_t linear = (uint32_t(end.seg) << 4) + end.off;
    linear &= ~uint32_t(15);
    linear = std::max(linear, (top + 15) & ~uint32_t(15));
    linear = std::min(linear, CONVENTIONAL_LIMIT);
    uint32_t before = load_address(VAR_END);
    // What the heap loses is the program block's no more; what it gains is unused.
    if (linear < before)
        unpoison(linear, before - linear);
    else
        poison(before, linear - before);
    store_address(VAR_END, linear);
}

size_t heap_free_bytes()
{
    ensure_heap();
    size_t total = load_address(VAR_END) - load_address(VAR_TOP);
    for (uint32_t node = load_address(VAR_FREE_LIST); node != 0; node = node_next(node))
        total += node_size(node);
    return total;
}

void set_heap_hook(HeapHook hook)
{
    ensure_heap();
    g_hook = hook ? hook : default_hook;
}

HeapHook heap_hook_routine()
{
    ensure_heap();
    return g_hook;
}

void lend_heap_memory(uint32_t linear, uint32_t bytes)
{
    unpoison(linear, bytes);
}

void take_back_heap_memory(uint32_t linear, uint32_t bytes)
{
    poison(linear, bytes);
}

HeapCensus heap_census()
{
    ensure_heap();
    HeapCensus census;
    uint32_t origin = load_address(VAR_ORIGIN);
    uint32_t top = load_address(VAR_TOP);
    uint32_t end = load_address(VAR_END);
    auto fault = [&](const std::string& what, uint32_t at) {
        if (census.fault.empty()) {
            char where[32];
            std::snprintf(where, sizeof where, " at %04X:%04X", at >> 4, at & 15);
            census.fault = what + where;
        }
    };
    if (origin > top || top > end)
        fault("the top lies outside the heap", top);
    // Free blocks as found, to set the live blocks against.
    std::map<uint32_t, uint32_t> free_blocks;
    uint32_t reach = origin;
    for (uint32_t node = load_address(VAR_FREE_LIST); node != 0; node = node_next(node)) {
        uint32_t size = node_size(node);
        if (node < reach || node >= top || (node - origin) % HEAP_GRANULE != 0) {
            fault("a free block out of order or outside the heap", node);
            break;
        }
        if (size == 0 || size % HEAP_GRANULE != 0 || top - node < size) {
            fault("a free block of a wrong size", node);
            break;
        }
        if (node == reach && reach != origin)
            fault("two free blocks left unmerged", node);
        if (node + size == top)
            fault("a free block left below the top", node);
        free_blocks.emplace(node, size);
        census.free_list_bytes += size;
        ++census.free_blocks;
        reach = node + size;
        if (census.free_blocks > pc::MEMORY_SIZE / HEAP_GRANULE) {
            fault("a free list that never ends", node);
            break;
        }
    }
    census.used_bytes = top - origin - std::min<size_t>(census.free_list_bytes, top - origin);
#ifdef CORVANE_HEAP_CHECKS
    size_t live_bytes = 0;
    uint32_t previous_end = origin;
    auto free_it = free_blocks.begin();
    // Ballast is in use like the live blocks, with sizes of its own.
    std::map<uint32_t, uint32_t> in_use;
    for (const auto& [addr, bytes] : g_live)
        in_use[addr] = block_size(bytes);
    for (const auto& [addr, size] : g_ballast)
        in_use[addr] = size;
    for (const auto& [addr, size] : in_use) {
        if (addr < previous_end || addr + size > top)
            fault("a live block overlapping another or past the top", addr);
        while (free_it != free_blocks.end() && free_it->first + free_it->second <= addr)
            ++free_it;
        if (free_it != free_blocks.end() && free_it->first < addr + size)
            fault("a live block on the free list", addr);
        previous_end = addr + size;
        live_bytes += size;
    }
    census.live_blocks = g_live.size();
    if (census.fault.empty() && live_bytes != census.used_bytes)
        fault("live blocks of " + std::to_string(live_bytes) + " bytes where " + std::to_string(census.used_bytes) +
                  " are in use",
              origin);
#endif
    return census;
}

void set_heap_request_watch(HeapRequestWatch watch)
{
    g_watch = watch;
}

void take_heap_ballast(uint32_t room_bytes)
{
    ensure_heap();
    // The free list goes whole; its blocks stay poisoned, as nobody may
    // touch them.
    for (uint32_t node = load_address(VAR_FREE_LIST); node != 0;) {
        uint32_t next = node_next(node);
        g_ballast[node] = node_size(node);
        node = next;
    }
    store32(VAR_FREE_LIST, 0);
    uint32_t origin = load_address(VAR_ORIGIN);
    uint32_t top = load_address(VAR_TOP);
    uint32_t end = load_address(VAR_END);
    if (end < top || end - top <= room_bytes)
        return;
    uint32_t new_top = end - room_bytes;
    new_top -= (new_top - origin) % HEAP_GRANULE;
    if (new_top <= top)
        return;
    g_ballast[top] = new_top - top;
    store_address(VAR_TOP, new_top);
    g_hook(0);
}

void give_back_heap_ballast()
{
    ensure_heap();
    // From the top down, so that the topmost piece lowers the top at once.
    while (!g_ballast.empty()) {
        auto last = std::prev(g_ballast.end());
        uint32_t addr = last->first;
        uint32_t size = last->second;
        g_ballast.erase(last);
        release_block(addr, size);
    }
}

size_t heap_ballast_bytes()
{
    size_t total = 0;
    for (const auto& [addr, size] : g_ballast)
        total += size;
    return total;
}

pc::FarPtr to_far(const void* p)
{
    if (!p || !pc::in_image(p))
        return {};
    return normalised(pc::image_address(p));
}

void* from_far(pc::FarPtr p)
{
    if (p.is_null())
        return nullptr;
    uint32_t linear = p.linear();
    if (linear >= pc::VGA_WINDOW_BEGIN && linear < pc::VGA_WINDOW_END && pc::Machine::current().vga_window())
        return nullptr;
    return pc::image_ptr(linear);
}

uint32_t heap_generation()
{
    ensure_heap();
    return g_generation;
}

} // namespace corvane
