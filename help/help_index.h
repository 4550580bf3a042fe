// The index of a help file: for each topic number (a help context), the
// file position of its topic, 0 where the number has none.
#pragma once

#include <cstdint>

#include "objects/base_object.h"

namespace corvane {

class Stream;

inline constexpr uint16_t TYPE_ID_HELP_INDEX = 10001;

// The positions are one block on the heap, which holds at most this many.
inline constexpr int MAX_HELP_INDEX_SIZE = 16380;

class HelpIndex : public BaseObject {
public:
    HelpIndex() = default;
    // A stored index whose count outruns the stream or the heap is refused
    // (the stream's status).
    explicit HelpIndex(Stream& s);
    ~HelpIndex() override;

    void store(Stream& s) const;

    // The position of topic `number`; -1 past the index.
    int32_t position(int number) const;
    // Records the position of topic `number`, growing the index to reach
    // it; false when the number is out of reach or memory is short.
    bool add(int number, int32_t pos);

    uint16_t index_size = 0;
    int32_t* positions = nullptr;   // owned: index_size entries on the heap; null when empty
};

} // namespace corvane
