// The dialogs' scrolling list of strings: a list view over a collection of
// owned strings that it takes over, exchanging the collection and the
// focused index with its dialog.
#pragma once

#include <cstdint>
#include <string>

#include "views/list_view.h"

namespace corvane {

class Collection;
class ScrollBar;

inline constexpr uint16_t TYPE_ID_LIST_BOX = 16;

// The data record of a list box: the collection, then the focused index,
// without padding between them.
#pragma pack(push, 1)
struct ListBoxRecord {
    Collection* list;
    int16_t focused;
};
#pragma pack(pop)

class ListBox : public ListView {
public:
    // No horizontal bar; the vertical one, a sibling, may be absent.
    ListBox(const Rect& bounds, int num_cols, ScrollBar* v_bar);
    // The stored collection must be a string collection, and what it
    // holds is the range, whatever range was stored with it.
    explicit ListBox(Stream& s);

    uint16_t data_size() override;
    // The record receives the collection, which the list box keeps owning.
    void get_data(void* record) override;
    // The list box takes over the record's collection and frees the one it
    // held; then the record's index gets the focus.
    void set_data(const void* record) override;
    // String `item`, or "" past the collection's end or without one.
    std::string item_text(int item, int max_length) override;
    // 23: frees the current collection with its strings, takes `a_list`
    // (which may be absent), and shows it from its first item. Handing in
    // the collection already held changes nothing.
    virtual void new_list(Collection* a_list);

    // The list view's fields, then the collection in its type envelope.
    void store(Stream& s) const;

    // Owning, but not freed with the list box: whoever ran the dialog
    // fetches it with get_data and disposes of it.
    Collection* list = nullptr;
    // The collection was read with the list box from a stream and has not
    // been handed out since: nobody else can dispose of it, so it goes
    // with the list box.
    bool list_from_stream = false;

protected:
    ~ListBox() override;
};

} // namespace corvane
