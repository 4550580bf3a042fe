/*
 * Enters the collection classes in the type registry, so streams can read and write them by type
 * id.
 */
#include "objects/collection_types.h"

#include "objects/collection.h"
#include "objects/string_collection.h"
#include "objects/type_registry.h"

namespace corvane {

void register_collection_types()
{
    register_class<Collection, TYPE_ID_COLLECTION>();
    register_class<StringCollection, TYPE_ID_STRING_COLLECTION>();
}

} // namespace corvane
