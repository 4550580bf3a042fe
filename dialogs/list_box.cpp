#include "dialogs/list_box.h"

#include <algorithm>
#include <cstring>

#include "objects/collection.h"
#include "objects/owned_string.h"
#include "objects/stream.h"
#include "objects/string_collection.h"

namespace corvane {

ListBox::ListBox(const Rect& bounds, int num_cols_, ScrollBar* v_bar_) : ListView(bounds, num_cols_, nullptr, v_bar_)
{
    set_range(0);
}

ListBox::ListBox(Stream& s) : ListView(s)
{
    // Only strings can be shown: anything else is refused as damaged.
    list = s.get_as<StringCollection>();
    if (list && s.status != STREAM_OK) {
        // A list box that failed to load is destroyed by the stream, and
        // nobody could fetch its collection any more.
        list->destroy();
        list = nullptr;
    }
    list_from_stream = list != nullptr;
    range = list ? list->count : 0;
    const int16_t last = std::max<int16_t>(static_cast<int16_t>(range - 1), 0);
    top_item = std::clamp<int16_t>(top_item, 0, last);
    focused = std::clamp<int16_t>(focused, 0, last);
}

ListBox::~ListBox()
{
    if (list_from_stream && list)
        list->destroy();
}

void ListBox::store(Stream& s) const
{
    ListView::store(s);
    s.put(list);
}

uint16_t ListBox::data_size()
{
    return sizeof(ListBoxRecord);
}

void ListBox::get_data(void* record)
{
    const ListBoxRecord r{list, focused};
    std::memcpy(record, &r, sizeof r);
    list_from_stream = false;
}

void ListBox::set_data(const void* record)
{
    ListBoxRecord r;
    std::memcpy(&r, record, sizeof r);
    new_list(r.list);
    move_focus_clamped(r.focused);
    refresh();
}

std::string ListBox::item_text(int item, int max_length)
{
    // The range may be stale when the owner of the dialog changed the
    // collection behind the list box's back.
    if (!list || item < 0 || item >= list->count)
        return std::string();
    const std::string_view text = text_of(static_cast<const OwnedString*>(list->at(static_cast<int16_t>(item))));
    return std::string(text.substr(0, static_cast<size_t>(std::clamp(max_length, 0, MAX_STRING_LENGTH))));
}

void ListBox::new_list(Collection* a_list)
{
    // Freeing the collection given would leave the list box reading it.
    if (a_list == list)
        return;
    if (list)
        list->destroy();
    list = a_list;
    list_from_stream = false;
    set_range(list ? list->count : 0);
    if (range > 0) {
        move_focus(0);
    } else {
        // Nothing is focused in an empty list, and its record says item 0.
        focused = 0;
        top_item = 0;
    }
    refresh();
}

} // namespace corvane
