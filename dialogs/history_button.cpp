#include "dialogs/history_button.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/app_base.h"
#include "core/event_manager.h"
#include "core/fills.h"
#include "core/history.h"
#include "core/keys.h"
#include "dialogs/history_window.h"
#include "dialogs/input_line.h"
#include "objects/stream.h"
#include "views/view_group.h"

namespace corvane {

namespace {

// 1 the arrow, 2 the half blocks at its sides, in the dialog's palette.
constexpr uint8_t HISTORY_BUTTON_PALETTE[] = {2, 0x16, 0x17};
constexpr uint16_t COLORS = (1 << 8) | 2;
constexpr uint8_t COLOR_SIDES = 2;

// The down arrow between two half blocks, the arrow marked as highlighted.
constexpr std::string_view ICON = "\xDE~\x19~\xDD";

// The window reaches one cell past the line on either side and above it,
// and six rows below it.
constexpr int WINDOW_ROWS_BELOW = 7;
// The frame's two rows and one entry.
constexpr int MIN_WINDOW_ROWS = 3;

} // namespace

HistoryButton::HistoryButton(const Rect& bounds, InputLine* link_, uint16_t history_id_)
    : View(bounds), link(link_), history_id(history_id_)
{
    options |= OPT_POST_PROCESS;
    event_mask |= EVT_BROADCAST;
}

HistoryButton::HistoryButton(Stream& s) : View(s)
{
    read_peer_ref(s, link);
    history_id = s.read16();
}

void HistoryButton::store(Stream& s) const
{
    View::store(s);
    write_peer_ref(s, linked_line());
    s.write16(history_id);
}

InputLine* HistoryButton::linked_line() const
{
    // Compared by address alone, since the link itself may be gone; what
    // is found in the ring is a live view and can be asked what it is.
    if (!link || !owner)
        return nullptr;
    const View* wanted = link;
    return dynamic_cast<InputLine*>(owner->first_that([wanted](View* p) { return p == wanted; }));
}

Palette HistoryButton::palette()
{
    return Palette(HISTORY_BUTTON_PALETTE);
}

void HistoryButton::draw()
{
    const int width = std::min<int>(size.x, MAX_VIEW_WIDTH);
    if (width <= 0 || size.y <= 0)
        return;
    DrawBuffer b;
    fill_cells(b, 0, ' ', static_cast<uint8_t>(map_color(COLOR_SIDES)), width);
    move_marked_text_to_cells(b, 0, ICON, map_color(COLORS));
    write_row(0, 0, width, size.y, b);
}

void HistoryButton::record(const InputLine& line) const
{
    add_history_entry(channel(), line.text_view());
}

HistoryWindow* HistoryButton::make_history_window(const Rect& bounds)
{
    auto* w = new HistoryWindow(bounds, history_id);
    if (w) {
        if (const InputLine* line = linked_line())
            w->help_ctx = line->help_ctx;
    }
    return w;
}

void HistoryButton::pick(InputLine& line)
{
    line.select();
    record(line);

    Rect r = line.bounds();
    r.a.x -= 1;
    r.a.y -= 1;
    r.b.x += 1;
    r.b.y += WINDOW_ROWS_BELOW;
    r.intersect(owner->extent());
    r.b.y -= 1;
    // A window cut down to its frame would show nothing to pick from.
    if (r.b.y - r.a.y < MIN_WINDOW_ROWS)
        return;

    View* made = make_history_window(r);
    if (made && application)
        made = application->valid_view(made);
    auto* w = static_cast<HistoryWindow*>(made);
    if (!w)
        return;
    if (owner->exec_view(w) == CMD_OK && line.text) {
        // Entries are never empty: an empty text means there was none to pick.
        const std::string picked = w->selected_text();
        if (!picked.empty()) {
            const size_t n = std::min(picked.size(), static_cast<size_t>(std::max<int>(line.max_length, 0)));
            line.text[0] = static_cast<uint8_t>(n);
            std::memcpy(line.text + 1, picked.data(), n);
            line.select_all(true);
        }
    }
    w->destroy();
}

void HistoryButton::handle_event(Event& event)
{
    View::handle_event(event);
    if (event.what == EVT_BROADCAST && event.message.command == CMD_VIEW_REMOVED && event.message.info == link)
        link = nullptr;
    InputLine* line = linked_line();
    if (!line)
        return;
    switch (event.what) {
    case EVT_MOUSE_DOWN:
        pick(*line);
        consume_event(event);
        break;
    case EVT_KEY_DOWN:
        if (ctrl_key_to_arrow(event.key.key_code) == KEY_DOWN && (line->state & STATE_FOCUSED)) {
            pick(*line);
            consume_event(event);
        }
        break;
    case EVT_BROADCAST:
        if ((event.message.command == CMD_RELEASED_FOCUS && event.message.info == line) ||
            event.message.command == CMD_RECORD_HISTORY)
            record(*line);
        break;
    default:
        break;
    }
}

} // namespace corvane
