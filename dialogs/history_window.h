// The pick list of a history button: a small framed window, placed over the
// input line and just below it, that shows one history channel and lives
// for one modal pick.
#pragma once

#include <cstdint>
#include <string>

#include "views/window.h"

namespace corvane {

class HistoryList;

class HistoryWindow : public Window {
public:
    // Untitled and unnumbered; it can be closed, but not moved, resized or
    // zoomed.
    HistoryWindow(const Rect& bounds, uint16_t history_id);

    Palette palette() override;
    // 23: the text of the list's focused entry; "" for an empty channel.
    virtual std::string selected_text();
    // 24: the list inside the frame with its two bars on the frame.
    virtual void make_list(uint16_t history_id);

    HistoryList* list = nullptr;  // a subview; absent when there was no memory for it

protected:
    ~HistoryWindow() override = default;
};

} // namespace corvane
