#include "dialogs/history_list.h"

#include <algorithm>

#include "core/history.h"
#include "core/keys.h"
#include "views/scroll_bar.h"

namespace corvane {

namespace {

// Into the history window's palette: everything in its entry 6, only the
// focused line in entry 7.
constexpr uint8_t HISTORY_LIST_PALETTE[] = {5, 6, 6, 7, 6, 6};

// The free cells a line keeps right of the longest entry when scrolled to
// the end.
constexpr int SCROLL_SLACK = 3;

int longest_entry(uint8_t channel)
{
    int longest = 0;
    const uint16_t n = history_entry_count(channel);
    for (uint16_t i = 0; i < n; ++i)
        longest = std::max(longest, static_cast<int>(history_entry(channel, i).size()));
    return longest;
}

} // namespace

HistoryList::HistoryList(const Rect& bounds, ScrollBar* h_bar_, ScrollBar* v_bar_, uint16_t history_id_)
    : ListView(bounds, 1, h_bar_, v_bar_), history_id(history_id_)
{
    set_range(history_entry_count(channel()));
    if (range > 1)
        move_focus(1);
    // From 0, not 1: the offset is the count of characters hidden on the
    // left, and every entry is shown whole to begin with.
    if (h_bar)
        h_bar->set_range(0, longest_entry(channel()) - size.x + SCROLL_SLACK);
}

Palette HistoryList::palette()
{
    return Palette(HISTORY_LIST_PALETTE);
}

std::string HistoryList::item_text(int item, int max_length)
{
    if (item < 0 || item > UINT16_MAX)
        return std::string();
    std::string text = history_entry(channel(), static_cast<uint16_t>(item));
    if (max_length >= 0 && text.size() > static_cast<size_t>(max_length))
        text.resize(static_cast<size_t>(max_length));
    return text;
}

void HistoryList::handle_event(Event& event)
{
    const bool pick = (event.what == EVT_MOUSE_DOWN && event.mouse.double_click) ||
                      (event.what == EVT_KEY_DOWN && event.key.key_code == KEY_ENTER);
    const bool give_up = (event.what == EVT_KEY_DOWN && event.key.key_code == KEY_ESC) ||
                         (event.what == EVT_COMMAND && event.message.command == CMD_CANCEL);
    if (pick || give_up) {
        end_modal(pick ? CMD_OK : CMD_CANCEL);
        consume_event(event);
        return;
    }
    ListView::handle_event(event);
}

} // namespace corvane
