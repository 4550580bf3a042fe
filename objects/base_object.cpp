/*
 * Routes new and delete of derived objects to heap_get and heap_free, sizes included.
 */
#include "objects/base_object.h"

#include "core/heap.h"

namespace corvane {

void* BaseObject::operator new(size_t bytes) noexcept
{
    return heap_get(bytes);
}

void BaseObject::operator delete(void* block, size_t bytes)
{
    heap_free(block, bytes);
}

} // namespace corvane
