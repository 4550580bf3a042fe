/*
 * Builds and frees strings whose length byte also gives the block's size, so it must not change
 * while the block lives.
 */
#include "objects/owned_string.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/heap.h"

namespace corvane {

OwnedString* new_string(uint8_t length)
{
    if (length == 0)
        return nullptr;
    void* block = heap_get(size_t{length} + 1);
    if (!block)
        return nullptr;
    return new (block) OwnedString{length};
}

OwnedString* own_string(std::string_view text)
{
    // Cutting first keeps the cast below exact: 300 characters become 255, not 44.
    size_t length = std::min(text.size(), size_t{MAX_STRING_LENGTH});
    OwnedString* s = new_string(static_cast<uint8_t>(length));
    if (s)
        std::memcpy(s->chars(), text.data(), length);
    return s;
}

void free_string(OwnedString* s)
{
    if (s)
        heap_free(s, size_t{s->length} + 1);
}

} // namespace corvane
