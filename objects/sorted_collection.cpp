#include "objects/sorted_collection.h"

#include "objects/stream.h"

namespace corvane {

SortedCollection::SortedCollection(int16_t initial_capacity, int16_t growth)
    : Collection(initial_capacity, growth)
{
}

int16_t SortedCollection::index_of(void* item) const
{
    int16_t i = 0;
    if (!find_key(item_key(item), i))
        return -1;
    if (!allow_duplicates)
        return i;
    // Equal keys may belong to other items: walk them to the very one.
    while (i < count && items[i] != item)
        ++i;
    return i < count ? i : -1;
}

void SortedCollection::insert(void* item)
{
    int16_t i = 0;
    if (!find_key(item_key(item), i) || allow_duplicates)
        insert_at(i, item);
}

const void* SortedCollection::item_key(void* item) const
{
    return item;
}

bool SortedCollection::find_key(const void* key, int16_t& index) const
{
    int low = 0;
    int high = count - 1;
    bool found = false;
    while (low <= high) {
        int mid = static_cast<int>(static_cast<unsigned>(low + high) >> 1);
        int c = compare_keys(item_key(items[mid]), key);
        if (c < 0) {
            low = mid + 1;
        } else {
            high = mid - 1;
            if (c == 0) {
                found = true;
                // Without duplicates the match is the answer; with them the
                // search goes on to the left for the first equal key.
                if (!allow_duplicates)
                    low = mid;
            }
        }
    }
    index = static_cast<int16_t>(low);
    return found;
}

void SortedCollection::store(Stream& s) const
{
    Collection::store(s);
    s.write_bool(allow_duplicates);
}

void SortedCollection::load(Stream& s)
{
    Collection::load(s);
    allow_duplicates = s.read_bool();
}

} // namespace corvane
