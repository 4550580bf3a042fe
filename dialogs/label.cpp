/*
 * Draws a one-row caption and passes clicks and hot keys on to the control it is linked to. Every
 * use of the link, whether storing, selecting, testing visibility or tracking focus, first looks
 * it up among the owner's subviews. Focus broadcasts set the highlighted flag, which the next draw
 * turns into colours and a marker.
 */
#include "dialogs/label.h"

#include <algorithm>

#include "core/fills.h"
#include "dialogs/hot_keys.h"
#include "objects/stream.h"
#include "views/view_group.h"

namespace corvane {

namespace {

constexpr uint8_t LABEL_PALETTE[] = {4, 0x07, 0x08, 0x09, 0x09};

constexpr uint8_t COLOR_NORMAL = 1;
constexpr uint8_t COLOR_HIGHLIGHTED = 2;
constexpr uint8_t COLOR_NORMAL_SHORTCUT = 3;
constexpr uint8_t COLOR_HIGHLIGHTED_SHORTCUT = 4;

constexpr uint8_t MARKER_HIGHLIGHTED = 0xAF;

} // namespace

Label::Label(const Rect& bounds, std::string_view text_, View* link_) : FixedText(bounds, text_), link(link_)
{
    // Both phases are needed: the hot-key test accepts a plain character only in the post-process
    // phase, and the Alt key alone in any other.
    options |= OPT_PRE_PROCESS | OPT_POST_PROCESS;
    event_mask |= EVT_BROADCAST;
}

Label::Label(Stream& s) : FixedText(s)
{
    read_peer_ref(s, link);
}

void Label::store(Stream& s) const
{
    FixedText::store(s);
    // A link no longer among the owner's subviews is written as absent.
    write_peer_ref(s, linked_control());
}

View* Label::linked_control() const
{
    // Found by address alone: the link itself may be gone.
    if (!link || !owner || !owner->last)
        return nullptr;
    // The subviews form a ring, so the walk starts after the last one and must stop once that one
    // has been compared.
    for (const View* p = owner->last->next;; p = p->next) {
        if (p == link)
            return link;
        if (p == owner->last)
            return nullptr;
    }
}

Palette Label::palette()
{
    return Palette(LABEL_PALETTE);
}

void Label::draw()
{
    const int width = std::min<int>(size.x, MAX_VIEW_WIDTH);
    if (width <= 0 || size.y <= 0)
        return;
    // The low byte colours plain text and the high byte the marked character: highlighted gives
    // 0x0402, normal 0x0301.
    uint16_t pair = highlighted ? (COLOR_HIGHLIGHTED_SHORTCUT << 8) | COLOR_HIGHLIGHTED
                                : (COLOR_NORMAL_SHORTCUT << 8) | COLOR_NORMAL;
    const uint16_t colors = map_color(pair);
    DrawBuffer b;
    fill_cells(b, 0, ' ', static_cast<uint8_t>(colors), width);
    move_marked_text_to_cells(b, 1, text_of(text), colors);
    // The text starts in column 1, which leaves column 0 free for the marker.
    if (show_markers)
        b[0] = make_cell(highlighted ? MARKER_HIGHLIGHTED : ' ', cell_attr(b[0]));
    write_row(0, 0, width, 1, b);
}

void Label::select_link()
{
    // The rule of a click on the control itself: only a selectable control
    // that is not disabled takes the focus.
    View* v = linked_control();
    if (v && (v->options & OPT_SELECTABLE) && !(v->state & STATE_DISABLED))
        v->select();
}

bool Label::is_live() const
{
    // A label nobody can see, or one naming a control nobody can see,
    // would send the focus where the user cannot follow it.
    if (!(state & STATE_VISIBLE))
        return false;
    const View* v = linked_control();
    return !v || (v->state & STATE_VISIBLE);
}

void Label::handle_event(Event& event)
{
    FixedText::handle_event(event);
    // Broadcasts get past this test, so a hidden label still drops a removed link and keeps its
    // highlight current.
    if ((event.what & (EVT_MOUSE_DOWN | EVT_KEY_DOWN)) && !is_live())
        return;
    switch (event.what) {
    case EVT_MOUSE_DOWN:
        select_link();
        consume_event(event);
        break;
    case EVT_KEY_DOWN:
        if (is_hot_key(event.key, hot_key_of(text_of(text)), hot_key_match_for(*this))) {
            select_link();
            consume_event(event);
        }
        break;
    case EVT_BROADCAST:
        if (event.message.command == CMD_VIEW_REMOVED && event.message.info == link)
            link = nullptr;
        if (event.message.command == CMD_RECEIVED_FOCUS || event.message.command == CMD_RELEASED_FOCUS) {
            if (View* v = linked_control()) {
                // The flag comes from the control's own state, so a focus broadcast about another
                // view cannot set it wrongly.
                highlighted = (v->state & STATE_FOCUSED) != 0;
                refresh();
            }
        }
        break;
    default:
        break;
    }
}

} // namespace corvane
