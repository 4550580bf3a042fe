// The runtime's heap inside the memory image: it grows upward from its
// origin, keeps a top (the first free byte above every allocated block) and
// an end, and reuses freed blocks from a free list. Every framework object,
// owned string, collection array and record lives here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/memory.h"

// Builds with the address sanitizer check the heap: see HEAP_CHECKED.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVANE_HEAP_CHECKS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(CORVANE_HEAP_CHECKS)
#define CORVANE_HEAP_CHECKS 1
#endif

namespace corvane {

// Blocks are handed out in granules of 8 bytes; a request of 0 bytes takes
// one granule, so every successful request gives a unique non-null pointer.
inline constexpr size_t HEAP_GRANULE = 8;

// In a checked heap (the sanitizer builds) every byte the program may not
// touch is poisoned for the address sanitizer: free blocks, the room above
// the top, and a red zone of HEAP_RED_ZONE bytes after every block (with the
// rest of the block's last granule); freeing anything but a live block with
// its own size stops the program with a message. Elsewhere the heap trusts
// its callers, and a block is exactly its granules.
#ifdef CORVANE_HEAP_CHECKS
inline constexpr bool HEAP_CHECKED = true;
inline constexpr size_t HEAP_RED_ZONE = 8;
#else
inline constexpr bool HEAP_CHECKED = false;
inline constexpr size_t HEAP_RED_ZONE = 0;
#endif

// The heap's own variables (origin, top, end, free-list head, as normalised
// far addresses) sit in the last paragraph of the program's data, just below
// the heap. A fresh machine has zeros there, and the first heap call then
// sets the heap up by itself.
inline constexpr uint16_t HEAP_VARIABLES_SEGMENT = 0x17FF;

// The hook the runtime calls with 0 right after the top has risen, and with
// the requested size when a request cannot be met; for a failed request its
// answer decides: 0 stops the program with run-time error 203, 1 makes the
// allocation return null.
using HeapHook = int (*)(uint16_t size);

// Put the heap at the start of the program's memory block, empty: origin
// PROGRAM_HEAP_SEGMENT:0, end at the end of the block. Runs at program start.
void init_heap();

// Allocate and free; the size is given back on freeing, as the runtime's
// callers always know it. Blocks are at least 8 bytes and 8-byte aligned.
// A null block frees nothing.
void* heap_get(size_t bytes);
void heap_free(void* block, size_t bytes);

pc::FarPtr heap_origin();
pc::FarPtr heap_top();
pc::FarPtr heap_end();
void set_heap_end(pc::FarPtr end);   // the program block was resized
size_t heap_free_bytes();            // the free list plus the room between top and end

void set_heap_hook(HeapHook hook);
HeapHook heap_hook_routine();

// Host pointer <-> far address of heap memory. Far addresses are
// normalised (segment = linear / 16, offset = linear % 16), which is what
// the cache buffers' paragraph arithmetic needs. A pointer outside the image
// gives the null far address; a null or video-memory far address gives null.
pc::FarPtr to_far(const void* p);
void* from_far(pc::FarPtr p);

// Memory between the top and the end that another service uses for a while
// (the cache buffers, DOS while the program block is shrunk): lent, it may
// be touched; given back, it is unused heap memory again. Nothing happens
// outside a checked heap.
void lend_heap_memory(uint32_t linear, uint32_t bytes);
void take_back_heap_memory(uint32_t linear, uint32_t bytes);

// The heap's books, walked from its variables, for the checks of tests:
// the free list in address order inside the heap, merged and below the top,
// and in a checked heap every live block accounted for. `fault` says what
// does not balance; it is empty when everything does.
struct HeapCensus {
    size_t used_bytes = 0;        // between origin and top, not on the free list
    size_t free_list_bytes = 0;
    size_t free_blocks = 0;
    size_t live_blocks = 0;       // a checked heap's blocks handed out and not freed
    std::string fault;
};
HeapCensus heap_census();

// For tests: `watch` hears the size of every request before it is served
// (null: nobody listens). It may allocate itself; it is not called for that.
using HeapRequestWatch = void (*)(size_t bytes);
void set_heap_request_watch(HeapRequestWatch watch);

// For tests: memory runs out. Every free block, and the room above the top
// but its last `room_bytes`, is taken as ballast that the heap itself
// holds (the census counts it as in use); the top rises as for any
// request, so cache buffers in the way are discarded. Giving it back
// frees the ballast as blocks are freed, merging it with its neighbours.
// Taken again while held, the ballast only grows.
void take_heap_ballast(uint32_t room_bytes);
void give_back_heap_ballast();
size_t heap_ballast_bytes();

// Counts the times the heap was set up afresh, so services that keep their
// own state about the heap (the cache area) can tell a new heap from theirs.
uint32_t heap_generation();

} // namespace corvane
