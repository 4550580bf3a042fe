/*
 * Keeps directory lines as heap records of two owned strings, built by append or read back from a
 * stream. Both ways ask alloc_checked for the record, so a shortage of memory comes back as false
 * or as a stream error. An entry is complete before append inserts it, and free_entry gives up
 * both strings and the record together.
 */
#include "dialogs/dir_collection.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/heap.h"
#include "core/memory.h"
#include "dialogs/collection_room.h"
#include "objects/stream.h"

namespace corvane {

namespace {

// A copy of the text in a block the heap can spare without running low;
// null for the empty text or when it cannot.
OwnedString* spare_string(std::string_view text, bool& refused)
{
    const size_t length = std::min(text.size(), size_t{MAX_STRING_LENGTH});
    if (length == 0)
        return nullptr;
    void* block = alloc_checked(length + 1);
    if (!block) {
        // Null also stands for an empty text, so this flag alone tells a shortage. It is never
        // cleared here, so one flag can serve both strings of an entry.
        refused = true;
        return nullptr;
    }
    auto* s = new (block) OwnedString{static_cast<uint8_t>(length)};
    std::memcpy(s->chars(), text.data(), length);
    return s;
}

void free_entry(DirEntry* entry)
{
    if (!entry)
        return;
    free_string(entry->display_text);
    free_string(entry->directory);
    heap_free(entry, sizeof(DirEntry));
}

} // namespace

DirCollection::DirCollection(int16_t initial_capacity, int16_t growth) : Collection(initial_capacity, growth) {}

DirCollection::DirCollection(Stream& s)
{
    load(s);
}

DirCollection::~DirCollection()
{
    // Called here because, once the base destructor runs, virtual calls no longer reach this
    // class's dispose_item.
    dispose_all();
}

void DirCollection::dispose_item(void* item)
{
    free_entry(static_cast<DirEntry*>(item));
}

void* DirCollection::read_item(Stream& s)
{
    OwnedString* text = s.read_str();
    OwnedString* dir = s.read_str();
    void* block = alloc_checked(sizeof(DirEntry));
    if (!block) {
        // Both strings are read all the same, so the stream stays in step.
        free_string(text);
        free_string(dir);
        s.error(STREAM_READ_ERROR, 0);
        return nullptr;
    }
    return new (block) DirEntry{text, dir};
}

void DirCollection::write_item(Stream& s, void* item) const
{
    const auto* entry = static_cast<const DirEntry*>(item);
    // A null item is written as two null strings, in the order read_item takes them: text, then
    // directory.
    s.write_str(entry ? entry->display_text : nullptr);
    s.write_str(entry ? entry->directory : nullptr);
}

bool DirCollection::append(std::string_view display_text, std::string_view directory)
{
    // Room is made before anything is built, so that insert finds a free slot and need not enlarge
    // the array.
    if (!make_room(*this))
        return false;
    void* block = alloc_checked(sizeof(DirEntry));
    if (!block)
        return false;
    auto* entry = new (block) DirEntry;
    bool refused = false;
    entry->display_text = spare_string(display_text, refused);
    entry->directory = spare_string(directory, refused);
    if (refused) {
        free_entry(entry);
        return false;
    }
    insert(entry);
    return true;
}

} // namespace corvane
