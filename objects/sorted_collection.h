// A collection kept in the order of its items' keys, found by binary search.
// Without `allow_duplicates` a key is held once; with it, a new item goes in
// front of the items with an equal key. Each sorted class supplies
// compare_keys.
#pragma once

#include "objects/collection.h"

namespace corvane {

class SortedCollection : public Collection {
public:
    bool allow_duplicates = false;

    SortedCollection(int16_t initial_capacity, int16_t growth);

    // Slots 4 and 5 replaced, 8 to 10 added.
    int16_t index_of(void* item) const override;
    // An item whose key is already held (without duplicates) is not
    // inserted, and not freed either: it stays the caller's.
    void insert(void* item) override;
    // Negative, zero or positive as key1 sorts before, with or after key2.
    virtual int compare_keys(const void* key1, const void* key2) const = 0;
    virtual const void* item_key(void* item) const;
    // True when the key is held; `index` is then its position (the first of
    // the equal keys with duplicates), else the insertion point.
    virtual bool find_key(const void* key, int16_t& index) const;

    void store(Stream& s) const;

protected:
    SortedCollection() = default;
    // Loads the collection part, then `allow_duplicates`.
    void load(Stream& s);
};

} // namespace corvane
