// The lines of a viewed file: a collection of owned strings, an empty line
// being an absent item. Destroying it frees every line.
#pragma once

#include <cstdint>

#include "objects/collection.h"
#include "objects/owned_string.h"

namespace codemo {

class LineCollection : public corvane::Collection {
public:
    LineCollection(int16_t initial_capacity, int16_t growth);
    ~LineCollection() override;

    void dispose_item(void* item) override;

    // The line at `index`: absent for an empty line.
    corvane::OwnedString* line_at(int16_t index) const { return static_cast<corvane::OwnedString*>(at(index)); }
};

} // namespace codemo
