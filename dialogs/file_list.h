// The two columns of entries in the file dialog: the files of a directory
// that match a wildcard, then its subdirectories, then "..". It reads them
// through DOS, tells its dialog which entry has the focus, and turns a
// double click into the dialog's OK.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogs/file_entry.h"
#include "dialogs/sorted_list_box.h"

namespace corvane {

class FileCollection;

class FileList : public SortedListBox {
public:
    FileList(const Rect& bounds, ScrollBar* v_bar);

    // The list holds no data of the dialog's record.
    uint16_t data_size() override;
    void get_data(void* record) override;
    void handle_event(Event& event) override;
    // Reads the owning file dialog's directory with its wildcard again.
    void set_data(const void* record) override;
    // The list view's rule, then the entry is broadcast to the owner.
    void move_focus(int item) override;
    // The name, with a backslash after a directory's.
    std::string item_text(int item, int max_length) override;
    // A directory's key when Shift was down as the search began or the
    // text starts with a dot, else a file's; the name upper-cased.
    const void* search_key(std::string_view text) override;

    // The entries matching `pattern`, with every subdirectory of its
    // directory and "..", replace the list; the first one is announced.
    void read_directory(std::string_view pattern);

    FileCollection* files() const;

protected:
    // The collection goes with the list.
    ~FileList() override;

private:
    void announce(int item);

    FileEntry search_entry_;
};

} // namespace corvane
