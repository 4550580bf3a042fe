// A list box over a sorted collection that finds its items as the user
// types their first letters: each letter narrows the search, Backspace
// takes one back, and "." jumps past the name to the extension.
#pragma once

#include <cstdint>
#include <string_view>

#include "dialogs/list_box.h"

namespace corvane {

class SortedListBox : public ListBox {
public:
    // The cursor shows in the focused item, after the letters matched so far.
    SortedListBox(const Rect& bounds, int num_cols, ScrollBar* v_bar);

    void handle_event(Event& event) override;
    // The search starts afresh on a new collection.
    void new_list(Collection* a_list) override;
    // 24: the key under which the collection would hold an item named `text`.
    virtual const void* search_key(std::string_view text) = 0;

    int16_t search_pos = 0;   // characters typed so far in the search
    uint8_t shift_state = 0;  // the BIOS shift flags as the search began

protected:
    ~SortedListBox() override = default;

private:
    void search(Event& event);
};

} // namespace corvane
