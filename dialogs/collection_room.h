// Growing a collection without risking the program: the array is enlarged
// only when the heap can spare the block and the collection's limit allows
// it, so that an insertion afterwards can never stop the program.
#pragma once

namespace corvane {

class Collection;

// Room for one more item: the array grows by the collection's `growth`
// (at least one slot) only when the heap can spare the block without
// running low. False at the collection's limit or for lack of memory.
bool make_room(Collection& c);

} // namespace corvane
