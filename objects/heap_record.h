// A base for plain records (menu lines, status entries and the like) that
// are not objects but live on the runtime's heap all the same, so a menu
// tree counts against the program's memory just as its views do.
#pragma once

#include <cstddef>

#include "core/heap.h"

namespace corvane {

struct HeapRecord {
    // A failed request gives null, and then no constructor runs; the
    // builders answer with nothing in that case.
    static void* operator new(size_t bytes) noexcept { return heap_get(bytes); }
    static void operator delete(void* block, size_t bytes) { heap_free(block, bytes); }
};

} // namespace corvane
