// The entries of a file list, kept sorted the way the list shows them: the
// files in name order, then the directories in name order, then "..".
// It owns its 22-byte records and frees them with itself.
#pragma once

#include "objects/sorted_collection.h"

namespace corvane {

struct FileEntry;

class FileCollection : public SortedCollection {
public:
    FileCollection(int16_t initial_capacity, int16_t growth);
    // Loads the sorted collection's form, each item as its 22 bytes.
    explicit FileCollection(Stream& s);
    ~FileCollection() override;

    void dispose_item(void* item) override;
    void* read_item(Stream& s) override;
    void write_item(Stream& s, void* item) const override;
    int compare_keys(const void* key1, const void* key2) const override;

    FileEntry* entry_at(int16_t index) const { return static_cast<FileEntry*>(at(index)); }

    // Room for one more item: the array grows by `growth` only when the heap
    // can spare the block without running low. False at the collection's
    // limit or for lack of memory, where an insertion would stop the program.
    bool make_room();
};

} // namespace corvane
