// The tree of the change-directory dialog: the path from a drive's root
// down to one directory, then that directory's subdirectories, drawn with
// line characters; or, at the top, the list of drives. The line of the
// directory it was built for is drawn as selected.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogs/list_box.h"

namespace corvane {

class DirCollection;

// What the top entry of the tree stands for, and its text.
inline constexpr std::string_view DRIVES_ENTRY = "Drives";

class DirListBox : public ListBox {
public:
    DirListBox(const Rect& bounds, ScrollBar* v_bar);

    // A double click shows the clicked entry's tree, as Chdir does.
    void handle_event(Event& event) override;
    // The list view's rule; while the tree has the focus, Enter means Chdir.
    void set_state(uint16_t flags, bool enable) override;
    std::string item_text(int item, int max_length) override;
    bool is_item_selected(int item) override;

    // The tree for `dir` ("C:\WORK\SRC", with or without a final
    // backslash, or DRIVES_ENTRY) replaces the list, its directory's
    // entry focused.
    void new_directory(std::string_view dir);

    DirCollection* dirs() const;

    std::string shown_dir;      // at most 67 characters
    int16_t current_entry = 0;  // the entry of the shown directory or current drive

protected:
    // The collection goes with the list.
    ~DirListBox() override;

private:
    bool list_drives(DirCollection& tree);
    bool list_path(DirCollection& tree);
};

} // namespace corvane
