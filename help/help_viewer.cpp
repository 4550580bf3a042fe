/*
 * Draws one help topic as scrolled rows with coloured keywords, and turns keys and clicks into
 * moves between keywords and topics. The topic does the wrapping: a new width or a new topic first
 * sets the topic's width and then takes its line count as the scroll limit. Drawing, selection and
 * hit testing ask the topic where a keyword lies, and share the scroll offset `delta` and the
 * number in `selected`. A null topic counts as no lines and no keywords.
 */
#include "help/help_viewer.h"

#include <algorithm>

#include "core/fills.h"
#include "core/keys.h"
#include "help/help_file.h"
#include "help/help_topic.h"
#include "views/view_group.h"

namespace corvane {

namespace {

// Normal text, a keyword, the selected keyword: entries 6 to 8 of the window.
constexpr uint8_t HELP_VIEWER_PALETTE[] = {3, 6, 7, 8};
// These follow the order of the palette above: normal text gets 6, a keyword 7, the selected one
// 8.
constexpr uint16_t COLOR_NORMAL = 1;
constexpr uint16_t COLOR_KEYWORD = 2;
constexpr uint16_t COLOR_SELECTED = 3;

} // namespace

// `file` must not be null, since its topic is fetched at once. The width is set before the lines
// are counted, because the count depends on it.
HelpViewer::HelpViewer(const Rect& bounds, ScrollBar* h_bar_, ScrollBar* v_bar_, HelpFile* file, uint16_t context)
    : ScrollView(bounds, h_bar_, v_bar_), help_file(file)
{
    options |= OPT_SELECTABLE;
    grow_mode = GROW_HI_X | GROW_HI_Y;
    topic = help_file->get_topic(context);
    if (topic)
        topic->set_width(size.x);
    set_limit(HELP_SCROLL_WIDTH, topic ? topic->num_lines() : 0);
}

HelpViewer::~HelpViewer()
{
    if (help_file)
        help_file->destroy();
    if (topic)
        topic->destroy();
}

Palette HelpViewer::palette()
{
    return Palette(HELP_VIEWER_PALETTE);
}

int HelpViewer::num_refs() const
{
    return topic ? topic->get_num_cross_refs() : 0;
}

void HelpViewer::change_bounds(const Rect& bounds)
{
    // The base class goes first, so that size.x below is already the new width.
    ScrollView::change_bounds(bounds);
    if (topic)
        topic->set_width(size.x);
    set_limit(limit.x, topic ? topic->num_lines() : 0);
}

// `number` is a copy, so a caller may read it from the topic that is destroyed here.
void HelpViewer::switch_to_topic(int number)
{
    if (topic)
        topic->destroy();
    topic = help_file->get_topic(number);
    if (topic)
        topic->set_width(size.x);
    // Back to the top before the limit changes, as the new topic may be shorter than the old
    // scroll position.
    scroll_to(0, 0);
    set_limit(limit.x, topic ? topic->num_lines() : 0);
    selected = 1;
    refresh();
}

// ---- drawing -----------------------------------------------------------------

void HelpViewer::draw()
{
    const auto normal = static_cast<uint8_t>(map_color(COLOR_NORMAL));
    const auto keyword = static_cast<uint8_t>(map_color(COLOR_KEYWORD));
    const auto chosen = static_cast<uint8_t>(map_color(COLOR_SELECTED));
    const int width = std::min<int>(size.x, MAX_VIEW_WIDTH);
    const int refs = num_refs();
    if (topic)
        topic->set_width(size.x);

    // The first keyword at or below the top line; with no keywords at all
    // the place stays on line 0, which no row shows.
    int k = 0;
    HelpKeywordPlace ref;
    while (k < refs && (k == 0 || ref.line <= delta.y))
        ref = topic->get_cross_ref(++k);

    DrawBuffer b;
    for (int i = 1; i <= size.y; ++i) {
        const int line_number = delta.y + i;
        fill_cells(b, 0, ' ', normal, width);
        if (topic) {
            const std::string line = topic->get_line(line_number);
            // A line that ends left of the view stays blank; without this test the count passed on
            // would be negative.
            if (delta.x < static_cast<int>(line.size()))
                move_bytes_to_cells(b, 0, line.data() + delta.x, normal,
                                    std::min<int>(width, static_cast<int>(line.size()) - delta.x));
        }
        while (ref.line == line_number) {
            // Only the part of a keyword inside the view is coloured: one
            // scrolled off to the left starts at the first column, one past
            // the right edge colours nothing.
            const int first = std::max(ref.column, static_cast<int>(delta.x));
            // With delta.x 5 and width 20, a keyword at column 3 of length 6 runs from 5 to 9:
            // four cells from the first column.
            const int end = std::min(ref.column + ref.length, delta.x + width);
            if (first < end)
                fill_cells(b, first - delta.x, 0, k == selected ? chosen : keyword, end - first);
            ref = k < refs ? topic->get_cross_ref(++k) : HelpKeywordPlace{};
        }
        write_row(0, i - 1, width, 1, b);
    }
}

// ---- events ------------------------------------------------------------------

void HelpViewer::select_step(int step)
{
    const int refs = num_refs();
    if (refs == 0)
        return;
    int next = selected + step;
    if (next > refs)
        next = 1;
    else if (next < 1)
        next = refs;
    selected = static_cast<int16_t>(next);
    make_selected_visible();
}

void HelpViewer::make_selected_visible()
{
    const HelpKeywordPlace ref = topic->get_cross_ref(selected);
    Point d = delta;
    // Horizontally the whole keyword is brought in when it fits, and its
    // start in any case.
    if (ref.column < d.x)
        d.x = static_cast<int16_t>(ref.column);
    else if (ref.column + ref.length > d.x + size.x)
        d.x = static_cast<int16_t>(std::min(ref.column, ref.column + ref.length - size.x));
    if (ref.line - 1 < d.y)
        d.y = static_cast<int16_t>(ref.line - 1);
    else if (ref.line > d.y + size.y)
        d.y = static_cast<int16_t>(ref.line - size.y);
    if (d != delta)
        scroll_to(d.x, d.y);
}

int HelpViewer::keyword_at(int x, int y)
{
    for (int k = 1; k <= num_refs(); ++k) {
        const HelpKeywordPlace ref = topic->get_cross_ref(k);
        if (ref.line == y + 1 && ref.column <= x && x < ref.column + ref.length)
            return k;
    }
    return 0;
}

void HelpViewer::handle_event(Event& event)
{
    ScrollView::handle_event(event);
    switch (event.what) {
    case EVT_KEY_DOWN:
        switch (event.key.key_code) {
        case KEY_TAB:
            select_step(1);
            break;
        case KEY_SHIFT_TAB:
            select_step(-1);
            break;
        case KEY_ENTER:
            // `selected` is 1 even in a topic without keywords, so the range test is what keeps
            // Enter from following nothing.
            if (selected >= 1 && selected <= num_refs())
                switch_to_topic(topic->get_cross_ref(selected).topic);
            break;
        case KEY_ESC:
            // The key event itself is turned into a close command and put back, to arrive later as
            // the command handled below.
            event.what = EVT_COMMAND;
            event.message.command = CMD_CLOSE;
            event.message.info = nullptr;
            put_event(event);
            break;
        default:
            return;
        }
        refresh();
        consume_event(event);
        break;
    case EVT_MOUSE_DOWN: {
        const Point p = to_local(event.mouse.where);
        const int k = keyword_at(p.x + delta.x, p.y + delta.y);
        // A click beside the keywords is left unconsumed, and the selection stays.
        if (k == 0)
            return;
        selected = static_cast<int16_t>(k);
        refresh();
        if (event.mouse.double_click)
            switch_to_topic(topic->get_cross_ref(k).topic);
        consume_event(event);
        break;
    }
    case EVT_COMMAND:
        if (event.message.command == CMD_CLOSE && owner && (owner->state & STATE_MODAL)) {
            end_modal(CMD_CLOSE);
            consume_event(event);
        }
        break;
    default:
        break;
    }
}

} // namespace corvane
