#include "dialogs/history_window.h"

#include "dialogs/history_list.h"
#include "objects/owned_string.h"
#include "views/scroll_bar.h"

namespace corvane {

namespace {

// Into the dialog's palette: the frame passive and active, its icons, the
// bars' page areas and controls, then the list's text and its focused line.
constexpr uint8_t HISTORY_WINDOW_PALETTE[] = {7, 0x13, 0x13, 0x15, 0x18, 0x19, 0x13, 0x14};

} // namespace

HistoryWindow::HistoryWindow(const Rect& bounds, uint16_t history_id) : Window(bounds, "", 0)
{
    flags = WINDOW_CLOSE;
    make_list(history_id);
}

Palette HistoryWindow::palette()
{
    return Palette(HISTORY_WINDOW_PALETTE);
}

void HistoryWindow::make_list(uint16_t history_id)
{
    Rect r = extent();
    r.grow(-1, -1);
    ScrollBar* h_bar = standard_scroll_bar(BAR_HORIZONTAL | BAR_HANDLE_KEYBOARD);
    ScrollBar* v_bar = standard_scroll_bar(BAR_VERTICAL | BAR_HANDLE_KEYBOARD);
    list = new HistoryList(r, h_bar, v_bar, history_id);
    if (list)
        insert(list);
}

std::string HistoryWindow::selected_text()
{
    return list ? list->item_text(list->focused, MAX_STRING_LENGTH) : std::string();
}

} // namespace corvane
