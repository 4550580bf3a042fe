// The entries of one history channel, newest first, as a one-column list:
// Enter or a double click picks the focused entry and Esc gives up, each
// ending the modal run of the window that holds the list.
#pragma once

#include <cstdint>
#include <string>

#include "views/list_view.h"

namespace corvane {

class HistoryList : public ListView {
public:
    // The focus starts on the entry before the newest, which is usually
    // the line's own text. The horizontal bar shifts the entries from
    // their first character on.
    HistoryList(const Rect& bounds, ScrollBar* h_bar, ScrollBar* v_bar, uint16_t history_id);

    Palette palette() override;
    void handle_event(Event& event) override;
    std::string item_text(int item, int max_length) override;

    uint16_t history_id = 0;

protected:
    ~HistoryList() override = default;

private:
    uint8_t channel() const { return static_cast<uint8_t>(history_id & 0xFF); }
};

} // namespace corvane
