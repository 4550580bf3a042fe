#include "objects/collection.h"

#include <algorithm>
#include <cstring>

#include "core/heap.h"
#include "core/memory.h"
#include "core/runtime.h"
#include "objects/stream.h"

namespace corvane {

Collection::Collection(int16_t initial_capacity, int16_t growth)
{
    set_capacity(initial_capacity);
    this->growth = growth;
}

Collection::Collection(Stream& s)
{
    load(s);
}

Collection::~Collection()
{
    dispose_all();
    set_capacity(0);
}

// A bad index (-1) becomes run-time error 213, an overflow (-2) 214.
void Collection::report_error(int16_t code, int16_t) const
{
    run_error(212 - code);
}

void Collection::dispose_item(void* item)
{
    if (item)
        static_cast<BaseObject*>(item)->destroy();
}

void* Collection::read_item(Stream& s)
{
    return s.get();
}

void Collection::write_item(Stream& s, void* item) const
{
    s.put(static_cast<const BaseObject*>(item));
}

int16_t Collection::index_of(void* item) const
{
    for (int16_t i = 0; i < count; ++i) {
        if (items[i] == item)
            return i;
    }
    return -1;
}

void Collection::insert(void* item)
{
    insert_at(count, item);
}

void Collection::set_capacity(int16_t n)
{
    if (n < count)
        n = count;
    if (n > MAX_COLLECTION_SIZE)
        n = MAX_COLLECTION_SIZE;
    if (n == capacity)
        return;
    void** array = nullptr;
    if (n > 0) {
        array = static_cast<void**>(heap_get(size_t(n) * sizeof(void*)));
        // A refused block leaves the collection as it was; an insertion then
        // finds it full and reports the overflow.
        if (!array)
            return;
        // A loading collection states a count before it has an array, so
        // only the slots that exist are carried over.
        std::copy_n(items, std::min(count, capacity), array);
    }
    if (capacity > 0)
        heap_free(items, size_t(capacity) * sizeof(void*));
    items = array;
    capacity = n;
}

void Collection::load(Stream& s)
{
    int16_t stored_count = s.read_int16();
    int16_t stored_capacity = s.read_int16();
    int16_t stored_growth = s.read_int16();
    if (s.status != STREAM_OK)
        return;
    if (stored_count < 0 || stored_count > MAX_COLLECTION_SIZE) {
        // No collection ever held that many: the data is not a collection.
        s.error(STREAM_READ_ERROR, 0);
        return;
    }
    // A growth below 0 would shrink the array on the next insertion.
    growth = std::max<int16_t>(stored_growth, 0);
    // The array holds at least the stored items, however small the stored
    // capacity, and a count from a damaged stream must not take memory
    // the program needs: without room the load fails instead.
    int16_t n = std::clamp<int16_t>(stored_capacity, stored_count, MAX_COLLECTION_SIZE);
    if (n > 0) {
        items = static_cast<void**>(alloc_checked(size_t(n) * sizeof(void*)));
        if (!items) {
            s.error(STREAM_READ_ERROR, 0);
            return;
        }
        capacity = n;
    }
    // Items are kept as they are read, so whatever a failure leaves is
    // freed with the collection; what follows it is not read.
    for (int16_t i = 0; i < stored_count; ++i) {
        void* item = read_item(s);
        if (s.status != STREAM_OK) {
            dispose_item(item);
            return;
        }
        items[i] = item;
        count = static_cast<int16_t>(i + 1);
    }
}

void Collection::store(Stream& s) const
{
    uint8_t header[6];
    const int16_t words[3] = {count, capacity, growth};
    for (int i = 0; i < 3; ++i) {
        header[2 * i] = static_cast<uint8_t>(words[i]);
        header[2 * i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(words[i]) >> 8);
    }
    s.write(header, sizeof header);
    for (int16_t i = 0; i < count; ++i)
        write_item(s, items[i]);
}

void* Collection::at(int16_t index) const
{
    if (index < 0 || index >= count) {
        report_error(COLLECTION_INDEX_ERROR, index);
        return nullptr;
    }
    return items[index];
}

void Collection::put_at(int16_t index, void* item)
{
    if (index < 0 || index >= count) {
        report_error(COLLECTION_INDEX_ERROR, index);
        return;
    }
    items[index] = item;
}

void Collection::insert_at(int16_t index, void* item)
{
    if (index < 0 || index > count) {
        report_error(COLLECTION_INDEX_ERROR, index);
        return;
    }
    if (count == capacity) {
        int wanted = std::min(int{count} + growth, MAX_COLLECTION_SIZE);
        set_capacity(static_cast<int16_t>(wanted));
        if (count == capacity) {
            report_error(COLLECTION_OVERFLOW_ERROR, count);
            return;
        }
    }
    std::memmove(items + index + 1, items + index, size_t(count - index) * sizeof(void*));
    items[index] = item;
    ++count;
}

void Collection::remove_at(int16_t index)
{
    if (index < 0 || index >= count) {
        report_error(COLLECTION_INDEX_ERROR, index);
        return;
    }
    --count;
    std::memmove(items + index, items + index + 1, size_t(count - index) * sizeof(void*));
}

void Collection::remove(void* item)
{
    remove_at(index_of(item));
}

void Collection::remove_all()
{
    count = 0;
}

void Collection::dispose_at(int16_t index)
{
    void* item = at(index);
    if (index >= 0 && index < count) {
        remove_at(index);
        dispose_item(item);
    }
}

void Collection::dispose(void* item)
{
    int16_t index = index_of(item);
    remove_at(index);
    if (index >= 0)
        dispose_item(item);
}

void Collection::dispose_all()
{
    for (int16_t i = 0; i < count; ++i)
        dispose_item(items[i]);
    count = 0;
}

} // namespace corvane
