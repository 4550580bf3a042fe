#include "dialogs/file_list.h"

#include <algorithm>

#include "core/keys.h"
#include "core/upper_case.h"
#include "dialogs/file_collection.h"
#include "dialogs/file_dialog.h"
#include "dialogs/file_info_pane.h"
#include "dialogs/file_paths.h"
#include "dialogs/message_box.h"
#include "objects/collection.h"
#include "views/view_group.h"

namespace corvane {

namespace {

constexpr std::string_view TOO_MANY_FILES_TEXT = "Too many files.";
constexpr std::string_view PARENT_NAME = "..";
constexpr int16_t FILES_CAPACITY = 5;
constexpr int16_t FILES_GROWTH = 5;
// Normal, read-only and archive files; directories (and the files with them).
constexpr uint8_t FILE_MASK = FILE_ATTR_READ_ONLY | FILE_ATTR_ARCHIVE;
constexpr uint8_t DIRECTORY_MASK = FILE_ATTR_DIRECTORY;

void entry_from(const DirectorySearch& search, FileEntry* entry)
{
    entry->attr = search.attr();
    entry->time = search.time();
    entry->size = search.size();
    entry->set_name(search.name());
}

// The collection takes the entry, or it is freed: a name already held is
// not inserted twice.
void add(FileCollection& files, FileEntry* entry)
{
    const int16_t before = files.count;
    files.insert(entry);
    if (files.count == before)
        free_file_entry(entry);
}

} // namespace

FileList::FileList(const Rect& bounds, ScrollBar* v_bar_) : SortedListBox(bounds, 2, v_bar_) {}

FileList::~FileList()
{
    if (list)
        list->destroy();
    // The base destructor runs after this one and must not find a pointer to the destroyed
    // collection.
    list = nullptr;
}

FileCollection* FileList::files() const
{
    // The collection is the list's own, but new_list takes any: another
    // kind is read as holding no entries.
    return dynamic_cast<FileCollection*>(list);
}

uint16_t FileList::data_size()
{
    return 0;
}

void FileList::get_data(void*)
{
}

// The record is ignored; the call serves as the signal to read the directory, and does nothing
// under an owner that is not a FileDialog.
void FileList::set_data(const void*)
{
    if (auto* dialog = dynamic_cast<FileDialog*>(owner))
        read_directory(dialog->listed_pattern());
}

void FileList::handle_event(Event& event)
{
    if (event.what == EVT_MOUSE_DOWN && event.mouse.double_click) {
        Event ok;
        ok.what = EVT_COMMAND;
        ok.message.command = CMD_OK;
        ok.message.info = nullptr;
        put_event(ok);
        consume_event(event);
        return;
    }
    SortedListBox::handle_event(event);
}

// The record sent still belongs to the collection, so a receiver that needs it later must copy it.
// An index outside the collection sends nothing.
void FileList::announce(int item)
{
    FileCollection* f = files();
    if (f && item >= 0 && item < f->count)
        message(owner, EVT_BROADCAST, CMD_FILE_FOCUSED, f->entry_at(static_cast<int16_t>(item)));
}

void FileList::move_focus(int item)
{
    SortedListBox::move_focus(item);
    announce(item);
}

std::string FileList::item_text(int item, int max_length)
{
    const FileCollection* f = files();
    if (!f || item < 0 || item >= f->count)
        return std::string();
    const FileEntry& entry = *f->entry_at(static_cast<int16_t>(item));
    std::string text(entry.name_view());
    if (entry.is_directory())
        text += '\\';
    // The cut follows the added backslash, so a column too narrow loses that mark first; a
    // negative width gives an empty text.
    text.resize(std::min(text.size(), static_cast<size_t>(std::max(max_length, 0))));
    return text;
}

// The key is the one search_entry_, overwritten by the next call. "re" gives a file key "RE", or a
// directory key while shift_state holds Shift.
const void* FileList::search_key(std::string_view text)
{
    constexpr uint8_t EITHER_SHIFT = SHIFT_FLAG_LEFT_SHIFT | SHIFT_FLAG_RIGHT_SHIFT;
    const bool directories = (shift_state & EITHER_SHIFT) != 0 || (!text.empty() && text.front() == '.');
    search_entry_.attr = directories ? FILE_ATTR_DIRECTORY : 0;
    std::string name(text.substr(0, FILE_ENTRY_NAME_LENGTH));
    for (char& c : name)
        c = upper_case(c);
    search_entry_.set_name(name);
    return &search_entry_;
}

void FileList::read_directory(std::string_view pattern)
{
    std::string full = expand_path(pattern);
    full.resize(std::min(full.size(), MAX_PATH_LENGTH));
    const std::string dir = split_path(full).dir;

    auto* found = new FileCollection(FILES_CAPACITY, FILES_GROWTH);
    bool out_of_room = found == nullptr;
    auto take = [&](const DirectorySearch* search) {
        FileEntry* entry = found->make_room() ? new_file_entry() : nullptr;
        if (!entry) {
            out_of_room = true;
            return false;
        }
        if (search) {
            entry_from(*search, entry);
        } else {
            entry->attr = FILE_ATTR_DIRECTORY;
            entry->time = FILE_TIME_1980;
            entry->size = 0;
            entry->set_name(PARENT_NAME);
        }
        add(*found, entry);
        return true;
    };
    // Below a root, ".." is taken first (it sorts last all the same), so
    // that the way up is listed even when the directory fills memory.
    if (found && dir.size() > 4) {
        DirectorySearch s(dir + "*.*", DIRECTORY_MASK);
        const bool listed = s.found() && s.next() && s.name() == PARENT_NAME;
        take(listed ? &s : nullptr);
    }
    if (found && !out_of_room) {
        for (DirectorySearch s(full, FILE_MASK); s.found(); s.next()) {
            if (!s.is_directory() && !take(&s))
                break;
        }
    }
    if (found && !out_of_room) {
        for (DirectorySearch s(dir + "*.*", DIRECTORY_MASK); s.found(); s.next()) {
            if (s.is_directory() && s.name().substr(0, 1) != "." && !take(&s))
                break;
        }
    }
    if (out_of_room)
        message_box(TOO_MANY_FILES_TEXT, nullptr, BOX_WARNING | BOX_OK_BUTTON);

    new_list(found);
    if (list && list->count > 0) {
        announce(0);
        return;
    }
    // Nothing to focus, so nobody is told of an entry: the pane would go on
    // describing one of the listing before, under that listing's path.
    if (owner) {
        if (View* pane = owner->first_that([](const View* v) { return dynamic_cast<const FileInfoPane*>(v); }))
            static_cast<FileInfoPane*>(pane)->forget_entry();
    }
}

} // namespace corvane
