#include "views/scroll_bar.h"

#include <algorithm>
#include <initializer_list>
#include <limits>

#include "core/event_manager.h"
#include "core/keys.h"
#include "objects/stream.h"
#include "views/view_group.h"

namespace corvane {

namespace {

// Bar colour 1 is the page area, 2 the arrows and 3 the indicator.
constexpr uint8_t SCROLL_BAR_PALETTE[] = {3, 4, 5, 5};
constexpr uint16_t COLOR_PAGE = 1;
constexpr uint16_t COLOR_ARROWS = 2;
constexpr uint16_t COLOR_INDICATOR = 3;

constexpr size_t CHAR_BACK_ARROW = 0;
constexpr size_t CHAR_FORWARD_ARROW = 1;
constexpr size_t CHAR_PAGE = 2;
constexpr size_t CHAR_INDICATOR = 3;
constexpr size_t CHAR_EMPTY_TRACK = 4;

constexpr int PART_FORWARDS = 0x01;
constexpr int PART_PAGE = 0x02;
// Added to the part for a vertical bar; 4 leaves the two low bits alone, so step_for_part serves
// both directions.
constexpr int PART_VERTICAL = 4;

constexpr int MIN_TRACK_SIZE = 3;

// Saturates instead of wrapping: 40000 becomes 32767, not -25536, so a large step stops at the
// limit.
int16_t to_int16(int v)
{
    return static_cast<int16_t>(
        std::clamp(v, int{std::numeric_limits<int16_t>::min()}, int{std::numeric_limits<int16_t>::max()}));
}

} // namespace

ScrollBar::ScrollBar(const Rect& bounds) : View(bounds)
{
    if (is_vertical()) {
        grow_mode = GROW_LO_X | GROW_HI_X | GROW_HI_Y;
        chars = VERTICAL_BAR_CHARS;
    } else {
        grow_mode = GROW_LO_Y | GROW_HI_X | GROW_HI_Y;
        chars = HORIZONTAL_BAR_CHARS;
    }
}

ScrollBar::ScrollBar(Stream& s) : View(s)
{
    value = s.read_int16();
    min = s.read_int16();
    max = s.read_int16();
    page_step = s.read_int16();
    arrow_step = s.read_int16();
    s.read(chars.data(), static_cast<uint16_t>(chars.size()));
    // No screen row is longer than a draw buffer, so no bar this program
    // stored is either.
    if ((is_vertical() ? size.y : size.x) > MAX_VIEW_WIDTH)
        s.error(STREAM_READ_ERROR, 0);
    // The maximum is raised first because std::clamp needs its bounds in order.
    max = std::max(max, min);
    value = std::clamp(value, min, max);
}

void ScrollBar::store(Stream& s) const
{
    View::store(s);
    s.write_int16(value);
    s.write_int16(min);
    s.write_int16(max);
    s.write_int16(page_step);
    s.write_int16(arrow_step);
    s.write(chars.data(), static_cast<uint16_t>(chars.size()));
}

void show_bars(ScrollBar* h_bar, ScrollBar* v_bar, bool shown)
{
    for (ScrollBar* bar : {h_bar, v_bar}) {
        // A bar that takes the selection itself (a damaged file can make
        // one) would, shown and hidden with its view's selection, take it
        // from the view and give it back for ever: it stays as it is.
        if (!bar || (bar->options & OPT_SELECTABLE))
            continue;
        if (shown)
            bar->show();
        else
            bar->hide();
    }
}

Palette ScrollBar::palette()
{
    return Palette(SCROLL_BAR_PALETTE);
}

// ---- value and range -------------------------------------------------------

void ScrollBar::set_params(int value_, int min_, int max_, int page_step_, int arrow_step_)
{
    const int16_t lo = to_int16(min_);
    // A maximum below the minimum collapses the range to one value, as with the 0 and -1 an empty
    // list passes.
    const int16_t hi = std::max(to_int16(max_), lo);
    const int16_t v = to_int16(std::clamp(value_, int{lo}, int{hi}));
    if (v != value || lo != min || hi != max) {
        const bool value_changed = v != value;
        value = v;
        min = lo;
        max = hi;
        refresh();
        if (value_changed)
            notify_changed();
    }
    // Stored last: a listener that calls set_value during the notice writes the old steps back,
    // and these lines then replace them.
    page_step = to_int16(page_step_);
    arrow_step = to_int16(arrow_step_);
}

void ScrollBar::set_range(int min_, int max_)
{
    set_params(value, min_, max_, page_step, arrow_step);
}

void ScrollBar::set_step(int page_step_, int arrow_step_)
{
    set_params(value, min, max, page_step_, arrow_step_);
}

void ScrollBar::set_value(int value_)
{
    set_params(value_, min, max, page_step, arrow_step);
}

void ScrollBar::notify_changed()
{
    message(owner, EVT_BROADCAST, CMD_SCROLL_BAR_CHANGED, this);
}

int ScrollBar::step_for_part(int part)
{
    int step = (part & PART_PAGE) ? page_step : arrow_step;
    return (part & PART_FORWARDS) ? step : -step;
}

// ---- drawing ---------------------------------------------------------------

int ScrollBar::track_size() const
{
    // Counts room for two arrows and one indicator cell even in a shorter view, so last - 1 in
    // track_mouse is at least 1, as std::clamp needs there.
    return std::max<int>(is_vertical() ? size.y : size.x, MIN_TRACK_SIZE);
}

int ScrollBar::indicator_pos() const
{
    if (max == min)
        return 1;
    const int32_t range = span();
    // Adding half the range rounds to the nearest cell. For 0 to 100 on 13 cells the value 50
    // gives (500 + 50) / 100 + 1 = 6, and the ends give 1 and 11, beside the arrows.
    return static_cast<int>((int32_t{value - min} * (track_size() - MIN_TRACK_SIZE) + range / 2) / range + 1);
}

void ScrollBar::draw()
{
    draw_indicator(indicator_pos());
}

void ScrollBar::draw_indicator(int pos)
{
    const int last = track_size() - 1;
    const uint16_t page = make_cell(chars[max == min ? CHAR_EMPTY_TRACK : CHAR_PAGE],
                                    static_cast<uint8_t>(map_color(COLOR_PAGE)));
    const uint8_t arrows = static_cast<uint8_t>(map_color(COLOR_ARROWS));
    const uint16_t back = make_cell(chars[CHAR_BACK_ARROW], arrows);
    const uint16_t forward = make_cell(chars[CHAR_FORWARD_ARROW], arrows);
    const uint16_t indicator = make_cell(chars[CHAR_INDICATOR], static_cast<uint8_t>(map_color(COLOR_INDICATOR)));

    // The cells go out along the bar a draw buffer at a time, so a bar of
    // any length reads only what the buffer holds; a horizontal bar more
    // than one row high repeats its track on every row.
    const int length = is_vertical() ? size.y : size.x;
    DrawBuffer b;
    for (int from = 0; from < length; from += MAX_VIEW_WIDTH) {
        const int count = std::min(length - from, MAX_VIEW_WIDTH);
        for (int k = 0; k < count; ++k) {
            // The position on the whole bar, not in the buffer, so a later piece does not start
            // with a second back arrow.
            const int i = from + k;
            uint16_t c = page;
            if (i == 0)
                c = back;
            else if (i == last)
                c = forward;
            else if (i == pos && max != min)
                c = indicator;
            b[static_cast<size_t>(k)] = c;
        }
        if (is_vertical())
            write_cells(0, from, 1, count, b);
        else
            write_row(from, 0, count, size.y, b);
    }
}

// ---- mouse -----------------------------------------------------------------

int ScrollBar::part_at(Point local) const
{
    Rect area = extent();
    area.grow(1, 1);
    if (!area.contains(local))
        return PART_NONE;
    const int m = is_vertical() ? local.y : local.x;
    const int last = track_size() - 1;
    const int pos = indicator_pos();
    int part;
    if (m == pos)
        return PART_INDICATOR;
    // On 13 cells with the indicator at 6, cells up to 0 are the back arrow, 1 to 5 and 7 to 11
    // the page areas, and 12 onwards the forward arrow.
    if (m < 1)
        part = PART_LEFT_ARROW;
    else if (m < pos)
        part = PART_PAGE_LEFT;
    else if (m < last)
        part = PART_PAGE_RIGHT;
    else
        part = PART_RIGHT_ARROW;
    return is_vertical() ? part + PART_VERTICAL : part;
}

void ScrollBar::track_mouse(Event& event)
{
    message(owner, EVT_BROADCAST, CMD_SCROLL_BAR_CLICKED, this);
    const int clicked = part_at(to_local(event.mouse.where));
    if (clicked == PART_NONE) {
        consume_event(event);
        return;
    }
    if (clicked != PART_INDICATOR) {
        // Once now, then on each auto-repeat while the button stays down;
        // with the pointer off the part the stepping only pauses.
        do {
            if (part_at(to_local(event.mouse.where)) == clicked)
                set_value(value + step_for_part(clicked));
        } while (wait_mouse_event(event, EVT_MOUSE_AUTO));
        consume_event(event);
        return;
    }

    // Dragging moves only the drawn indicator; the value follows on release.
    Rect area = extent();
    area.grow(1, 1);
    const int last = track_size() - 1;
    int drawn = indicator_pos();
    bool inside;
    do {
        const Point m = to_local(event.mouse.where);
        inside = area.contains(m);
        const int at = inside ? std::clamp<int>(is_vertical() ? m.y : m.x, 1, last - 1) : indicator_pos();
        if (at != drawn) {
            drawn = at;
            draw_indicator(drawn);
        }
    } while (wait_mouse_event(event, EVT_MOUSE_MOVE));
    if (inside && last > 2)
        set_value(static_cast<int>((int32_t{drawn - 1} * span() + (last - 2) / 2) / (last - 2) + min));
    // Several cells stand for one value: a release that keeps the value
    // draws nothing by itself, and the indicator would stay where the
    // mouse let go of it rather than at the value's cell.
    if (drawn != indicator_pos())
        draw_indicator(indicator_pos());
    consume_event(event);
}

// ---- keyboard --------------------------------------------------------------

void ScrollBar::handle_key(Event& event)
{
    // Keys that jump to an end leave this at PART_NONE, which makes set_value below take the
    // target in `to` instead of a step.
    int part = PART_NONE;
    int to = 0;
    const uint16_t key = ctrl_key_to_arrow(event.key.key_code);
    if (size.y == 1) {
        switch (key) {
        case KEY_LEFT: part = PART_LEFT_ARROW; break;
        case KEY_RIGHT: part = PART_RIGHT_ARROW; break;
        case KEY_CTRL_LEFT: part = PART_PAGE_LEFT; break;
        case KEY_CTRL_RIGHT: part = PART_PAGE_RIGHT; break;
        case KEY_HOME: to = min; break;
        case KEY_END: to = max; break;
        default: return;
        }
    } else {
        switch (key) {
        case KEY_UP: part = PART_UP_ARROW; break;
        case KEY_DOWN: part = PART_DOWN_ARROW; break;
        case KEY_PAGE_UP: part = PART_PAGE_UP; break;
        case KEY_PAGE_DOWN: part = PART_PAGE_DOWN; break;
        case KEY_CTRL_PAGE_UP: to = min; break;
        case KEY_CTRL_PAGE_DOWN: to = max; break;
        default: return;
        }
    }
    // Sent only after the switch, so a key the bar does not know causes no broadcast and is not
    // consumed.
    message(owner, EVT_BROADCAST, CMD_SCROLL_BAR_CLICKED, this);
    // Needs no range check, as set_params clamps: a page of 10 from 95 in a range of 0 to 100 ends
    // at 100.
    set_value(part == PART_NONE ? to : value + step_for_part(part));
    consume_event(event);
}

void ScrollBar::handle_event(Event& event)
{
    View::handle_event(event);
    switch (event.what) {
    case EVT_MOUSE_DOWN:
        track_mouse(event);
        break;
    case EVT_KEY_DOWN:
        // A bar hidden by show_bars takes no keys.
        if (state & STATE_VISIBLE)
            handle_key(event);
        break;
    default:
        break;
    }
}

} // namespace corvane
