// The storable collections: `Collection` (50) and `StringCollection` (51).
#pragma once

namespace corvane {

void register_collection_types();

} // namespace corvane
