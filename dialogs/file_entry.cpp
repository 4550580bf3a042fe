/*
 * Fills, reads and writes the packed directory record. The name field is a length byte and up to
 * 12 characters, and viewing, setting and loading it each hold the length to 12. A record made by
 * new_file_entry goes back through free_file_entry, which returns the same byte count to the heap.
 */
#include "dialogs/file_entry.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/heap.h"
#include "core/memory.h"
#include "dialogs/file_paths.h"
#include "objects/stream.h"

namespace corvane {

std::string_view FileEntry::name_view() const
{
    const size_t n = std::min<size_t>(name[0], FILE_ENTRY_NAME_LENGTH);
    return {reinterpret_cast<const char*>(name + 1), n};
}

void FileEntry::set_name(std::string_view text)
{
    const size_t n = std::min<size_t>(text.size(), FILE_ENTRY_NAME_LENGTH);
    // Clearing the whole field first leaves no tail of a longer old name in the bytes that
    // write_file_entry puts out.
    std::memset(name, 0, sizeof name);
    name[0] = static_cast<uint8_t>(n);
    std::memcpy(name + 1, text.data(), n);
}

bool FileEntry::is_directory() const
{
    return (attr & FILE_ATTR_DIRECTORY) != 0;
}

FileEntry* new_file_entry()
{
    void* block = alloc_checked(sizeof(FileEntry));
    return block ? new (block) FileEntry : nullptr;
}

void free_file_entry(FileEntry* entry)
{
    if (entry)
        heap_free(entry, sizeof(FileEntry));
}

void read_file_entry(Stream& s, FileEntry& entry)
{
    entry.attr = s.read8();
    entry.time = s.read32();
    entry.size = s.read32();
    s.read(entry.name, sizeof entry.name);
    if (entry.name[0] > FILE_ENTRY_NAME_LENGTH) {
        entry.name[0] = FILE_ENTRY_NAME_LENGTH;
        s.error(STREAM_READ_ERROR, 0);
    }
}

void write_file_entry(Stream& s, const FileEntry& entry)
{
    s.write8(entry.attr);
    s.write32(entry.time);
    s.write32(entry.size);
    s.write(entry.name, sizeof entry.name);
}

} // namespace corvane
