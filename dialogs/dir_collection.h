// The lines of a directory tree in the order they are shown: each entry is
// the line as drawn, with its branches and indentation, and the directory
// it stands for (or the word "Drives"). It owns its records and their
// strings and frees them with itself.
#pragma once

#include <cstdint>
#include <string_view>

#include "objects/collection.h"
#include "objects/owned_string.h"

namespace corvane {

struct DirEntry {
    OwnedString* display_text = nullptr;  // owning
    OwnedString* directory = nullptr;     // owning
};

class DirCollection : public Collection {
public:
    DirCollection(int16_t initial_capacity, int16_t growth);
    // Loads the collection's form, each item as its two strings.
    explicit DirCollection(Stream& s);
    ~DirCollection() override;

    void dispose_item(void* item) override;
    void* read_item(Stream& s) override;
    void write_item(Stream& s, void* item) const override;

    DirEntry* entry_at(int16_t index) const { return static_cast<DirEntry*>(at(index)); }

    // Adds a line at the end. False, with nothing added, at the
    // collection's limit or when memory would run low.
    bool append(std::string_view display_text, std::string_view directory);
};

} // namespace corvane
