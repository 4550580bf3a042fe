// The memory reserve and the cache buffers. Both live in the free space
// between the heap top and the heap end: the reserve is a minimum of free
// paragraphs that view creation must leave, and the cache buffers (groups'
// off-screen images) are stacked downward from the heap end and discarded
// or moved whenever the heap needs their room.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/memory.h"

namespace corvane {

// Free paragraphs between heap top and heap end below which memory is low.
extern uint16_t low_memory_size;
// The most paragraphs all cache buffers together may take.
extern uint16_t max_cache_memory;
// The lowest (most recent) cache buffer; the heap end when there is none.
extern pc::FarPtr cache_bottom;
// What heap_hook answers for a failed request: 1 only inside alloc_checked.
extern uint16_t null_on_failure;

inline constexpr uint16_t DEFAULT_LOW_MEMORY_SIZE = 256;
inline constexpr uint16_t DEFAULT_MAX_CACHE_MEMORY = 4096;

// Each cache buffer starts on a paragraph with a header: its size in
// paragraphs (word at 0) and the far address of its owner's pointer
// variable (dword at 2). The owner gets the first byte after it.
inline constexpr uint16_t CACHE_HEADER_SIZE = 6;
inline constexpr uint16_t CACHE_HEADER_BUFFER_SIZE = 0;
inline constexpr uint16_t CACHE_HEADER_OWNER = 2;

// Install heap_hook and empty the cache area. The services below start the
// memory part by themselves when they find a heap set up since.
void start_memory();

// Release every cache buffer; every owner's pointer ends up null.
void release_all_cache_buffers();

// Fewer than low_memory_size paragraphs between heap top and heap end.
// Cache buffers count as free, since they can be discarded.
bool memory_is_low();

// Allocate from the heap, but give null rather than stopping the program,
// and null too when the block would leave memory low.
void* alloc_checked(size_t size);

// Make a buffer of `size` bytes for `owner`, which must be a pointer
// variable in the memory image (a field of a heap object): the buffer may
// move or vanish with any heap allocation, and only that variable follows.
// On failure `owner` becomes null and the owner works without a cache.
void acquire_cache_buffer(void*& owner, uint16_t size);

// Release the buffer at `p` (null: the oldest one), setting its owner's
// pointer to null and moving the more recent buffers up over the gap.
void release_cache_buffer(void* p);

// Ask DOS to resize the program's memory block to end at `top`. Cache
// buffers are released. A block grown past the heap end moves the end with
// it; a block shrunk for the command shell leaves the heap end where it is,
// since the shell grows the block back to it afterwards, and no cache buffer
// is made until then. False when DOS refuses or `top` lies below the heap top.
bool resize_program_block(pc::FarPtr top);

// The runtime's heap hook: 0 after the top rose (cache buffers in the way
// are discarded), else the size of a failed request. Answers null_on_failure.
int heap_hook(uint16_t size);

} // namespace corvane
