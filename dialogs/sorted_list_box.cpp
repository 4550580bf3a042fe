/*
 * Turns typed characters into a prefix search over a sorted collection. The base class handles
 * each event first; a character key it leaves goes to search, which builds a text from the focused
 * item, looks it up and moves the focus only if the item found agrees in the first search_pos
 * characters. That count returns to 0 when the base class moves the focus or a new collection
 * arrives.
 */
#include "dialogs/sorted_list_box.h"

#include <string>

#include "core/keys.h"
#include "core/upper_case.h"
#include "objects/owned_string.h"
#include "objects/sorted_collection.h"
#include "platform/bios_data.h"
#include "platform/pc.h"

namespace corvane {

namespace {

uint8_t bios_shift_flags()
{
    return pc::peek8(pc::BDA_SHIFT_FLAGS);
}

bool is_letter(uint8_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The first `n` characters of both texts agree, letters in either case.
bool same_start(std::string_view a, std::string_view b, size_t n)
{
    if (a.size() < n || b.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        if (upper_case(a[i]) != upper_case(b[i]))
            return false;
    }
    return true;
}

} // namespace

SortedListBox::SortedListBox(const Rect& bounds, int num_cols_, ScrollBar* v_bar_) : ListBox(bounds, num_cols_, v_bar_)
{
    show_cursor();
    move_cursor(1, 0);
}

void SortedListBox::new_list(Collection* a_list)
{
    ListBox::new_list(a_list);
    search_pos = 0;
}

void SortedListBox::handle_event(Event& event)
{
    const int16_t old_focus = focused;
    ListBox::handle_event(event);
    if (focused != old_focus)
        search_pos = 0;
    if (event.what == EVT_KEY_DOWN && event.key.char_code() != 0)
        search(event);
}

void SortedListBox::search(Event& event)
{
    const int16_t old_focus = focused;
    const int16_t old_pos = search_pos;
    const uint8_t c = event.key.char_code();
    // The focused item already begins with the characters matched so far, so its text serves in
    // place of a separate typing buffer.
    std::string text = focused < range ? item_text(focused, MAX_STRING_LENGTH) : std::string();

    if (event.key.key_code == KEY_BACKSPACE) {
        if (search_pos == 0)
            return;
        --search_pos;
        text.resize(std::min<size_t>(text.size(), static_cast<size_t>(search_pos)));
        if (search_pos == 0)
            shift_state = bios_shift_flags();
    } else if (c == '.') {
        // Up to and with the dot: what follows is the extension.
        const size_t dot = text.find('.');
        // In "README.TXT" the dot is at index 6, so search_pos becomes 7; a text without a dot
        // puts the search back to 0.
        search_pos = static_cast<int16_t>(dot == std::string::npos ? 0 : dot + 1);
    } else {
        ++search_pos;
        if (search_pos == 1)
            shift_state = bios_shift_flags();
        text.resize(std::min<size_t>(text.size(), static_cast<size_t>(search_pos - 1)));
        // A focused text shorter than the letters matched is padded, so the
        // new letter stands at its place and the search can fail on it.
        text.resize(static_cast<size_t>(search_pos - 1), ' ');
        text += static_cast<char>(c);
    }

    // Starting at range makes the search fail when the list is not a sorted collection.
    int16_t found = range;
    if (auto* sorted = dynamic_cast<SortedCollection*>(list))
        sorted->find_key(search_key(text), found);
    const size_t n = static_cast<size_t>(search_pos);
    // A position inside the range does not prove a match, so the start of the item is compared as
    // well.
    if (found >= 0 && found < range && same_start(item_text(found, MAX_STRING_LENGTH), text, n)) {
        if (found != old_focus) {
            move_focus(found);
            refresh();
            move_cursor(cursor.x + search_pos, cursor.y);
        } else {
            // On the same item only the difference is added: one column right for a letter, one
            // left for Backspace.
            move_cursor(cursor.x + (search_pos - old_pos), cursor.y);
        }
    } else {
        search_pos = old_pos;
    }

    // A letter is used up even when it matches nothing; another character that leaves search_pos
    // unchanged stays unconsumed.
    if (search_pos != old_pos || is_letter(c))
        consume_event(event);
}

} // namespace corvane
