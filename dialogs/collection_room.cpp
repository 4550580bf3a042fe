#include "dialogs/collection_room.h"

#include <algorithm>

#include "core/heap.h"
#include "core/memory.h"
#include "objects/collection.h"

namespace corvane {

bool make_room(Collection& c)
{
    if (c.count < c.capacity)
        return true;
    const int wanted = std::min(int{c.count} + std::max<int>(c.growth, 1), MAX_COLLECTION_SIZE);
    if (wanted <= c.count)
        return false;
    // The new array is tried as a checked block first; freed again, it is
    // there for the collection to take at once.
    const size_t bytes = size_t(wanted) * sizeof(void*);
    void* probe = alloc_checked(bytes);
    if (!probe)
        return false;
    heap_free(probe, bytes);
    c.set_capacity(static_cast<int16_t>(wanted));
    return c.count < c.capacity;
}

} // namespace corvane
