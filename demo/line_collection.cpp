#include "demo/line_collection.h"

namespace codemo {

using namespace corvane;

LineCollection::LineCollection(int16_t initial_capacity, int16_t growth) : Collection(initial_capacity, growth) {}

LineCollection::~LineCollection()
{
    // The base destructor would free the items as objects; they are strings.
    dispose_all();
}

void LineCollection::dispose_item(void* item)
{
    free_string(static_cast<OwnedString*>(item));
}

} // namespace codemo
