#include "objects/string_collection.h"

#include <algorithm>

#include "objects/stream.h"

namespace corvane {

StringCollection::StringCollection(int16_t initial_capacity, int16_t growth)
    : SortedCollection(initial_capacity, growth)
{
}

StringCollection::StringCollection(Stream& s)
{
    load(s);
}

StringCollection::~StringCollection()
{
    dispose_all();
}

void StringCollection::dispose_item(void* item)
{
    free_string(static_cast<OwnedString*>(item));
}

void* StringCollection::read_item(Stream& s)
{
    return s.read_str();
}

void StringCollection::write_item(Stream& s, void* item) const
{
    s.write_str(static_cast<const OwnedString*>(item));
}

// The differences are taken in 8 bits and read as signed bytes, so a byte
// difference or a length difference of 128 or more takes the other sign.
int StringCollection::compare_keys(const void* key1, const void* key2) const
{
    std::string_view s1 = text_of(static_cast<const OwnedString*>(key1));
    std::string_view s2 = text_of(static_cast<const OwnedString*>(key2));
    size_t n = std::min(s1.size(), s2.size());
    for (size_t i = 0; i < n; ++i) {
        if (s1[i] != s2[i])
            return static_cast<int8_t>(static_cast<uint8_t>(s1[i]) - static_cast<uint8_t>(s2[i]));
    }
    return static_cast<int8_t>(s1.size() - s2.size());
}

} // namespace corvane
