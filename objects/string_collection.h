// A sorted collection of owned strings, the strings being their own keys,
// in byte order with a prefix first. Destroying it frees the strings.
#pragma once

#include "objects/owned_string.h"
#include "objects/sorted_collection.h"

namespace corvane {

inline constexpr uint16_t TYPE_ID_STRING_COLLECTION = 51;

class StringCollection : public SortedCollection {
public:
    StringCollection(int16_t initial_capacity, int16_t growth);
    explicit StringCollection(Stream& s);
    ~StringCollection() override;

    void dispose_item(void* item) override;
    void* read_item(Stream& s) override;
    void write_item(Stream& s, void* item) const override;
    int compare_keys(const void* key1, const void* key2) const override;

    OwnedString* string_at(int16_t index) const { return static_cast<OwnedString*>(at(index)); }
};

} // namespace corvane
