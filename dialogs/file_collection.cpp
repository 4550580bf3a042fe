#include "dialogs/file_collection.h"

#include "dialogs/collection_room.h"
#include "dialogs/file_entry.h"
#include "objects/stream.h"

namespace corvane {

FileCollection::FileCollection(int16_t initial_capacity, int16_t growth) : SortedCollection(initial_capacity, growth)
{
}

FileCollection::FileCollection(Stream& s)
{
    load(s);
}

FileCollection::~FileCollection()
{
    dispose_all();
}

void FileCollection::dispose_item(void* item)
{
    free_file_entry(static_cast<FileEntry*>(item));
}

void* FileCollection::read_item(Stream& s)
{
    FileEntry* entry = new_file_entry();
    FileEntry scratch;
    read_file_entry(s, entry ? *entry : scratch);
    // The bytes are read all the same, so the stream stays in step.
    if (!entry)
        s.error(STREAM_READ_ERROR, 0);
    return entry;
}

void FileCollection::write_item(Stream& s, void* item) const
{
    write_file_entry(s, *static_cast<const FileEntry*>(item));
}

// Names compare as the platform's strings do: unsigned characters, and a
// prefix before the longer name.
int FileCollection::compare_keys(const void* key1, const void* key2) const
{
    const auto& e1 = *static_cast<const FileEntry*>(key1);
    const auto& e2 = *static_cast<const FileEntry*>(key2);
    const std::string_view n1 = e1.name_view();
    const std::string_view n2 = e2.name_view();
    if (n1 == n2)
        return 0;
    if (n1 == "..")
        return 1;
    if (n2 == "..")
        return -1;
    if (e1.is_directory() != e2.is_directory())
        return e1.is_directory() ? 1 : -1;
    const int c = n1.compare(n2);
    return c < 0 ? -1 : 1;
}

bool FileCollection::make_room()
{
    return corvane::make_room(*this);
}

} // namespace corvane
