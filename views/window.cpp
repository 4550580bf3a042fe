/*
 * Adds a frame, a title, a number, a palette choice and a zoom rectangle to a view group, and
 * turns commands, keys and broadcasts into dragging, zooming, closing and selection. The bits in
 * `flags` rule twice: `handle_event` tests them before it resizes, closes or zooms, and
 * `set_state` uses them to pick the commands that follow the window's selection. The frame is an
 * ordinary subview, with `frame` as a second pointer to it that must be cleared when it goes.
 * `store` and the stream constructor must keep the same field order, with the group's part first.
 */
#include "views/window.h"

#include <algorithm>

#include "core/keys.h"
#include "objects/stream.h"
#include "views/scroll_bar.h"
#include "views/window_frame.h"

namespace corvane {

namespace {

constexpr uint8_t WINDOW_GROW_MODE = GROW_LO_X | GROW_LO_Y | GROW_HI_X | GROW_HI_Y | GROW_REL;

// Length-prefixed palettes into the application palette.
constexpr uint8_t BLUE_WINDOW_PALETTE[] = {8, 8, 9, 10, 11, 12, 13, 14, 15};
// The leading 8 is the length. The entries continue where the blue ones (8 to 15) stop, so the
// three palettes share no entry.
constexpr uint8_t CYAN_WINDOW_PALETTE[] = {8, 16, 17, 18, 19, 20, 21, 22, 23};
constexpr uint8_t GRAY_WINDOW_PALETTE[] = {8, 24, 25, 26, 27, 28, 29, 30, 31};

// The caller owns the result and releases it with `free_string`.
OwnedString* own_title(std::string_view title)
{
    return own_string(title.substr(0, std::min<size_t>(title.size(), MAX_TITLE_LENGTH)));
}

} // namespace

Window::Window(const Rect& bounds, std::string_view title, uint16_t number_) : ViewGroup(bounds)
{
    state |= STATE_SHADOW;
    options |= OPT_SELECTABLE | OPT_TOP_SELECT;
    grow_mode = WINDOW_GROW_MODE;
    flags = WINDOW_ALL;
    title_text = own_title(title);
    number = number_;
    window_palette = WINDOW_BLUE;
    make_frame();
    if (frame)
        insert(frame);
    // The parameter hides the method, hence `this->`. Starting from the window's own bounds gives
    // `zoom` a valid rectangle to return to even if the window already has its owner's size.
    zoom_rect = this->bounds();
}

Window::Window(Stream& s) : ViewGroup(s)
{
    flags = s.read8();
    zoom_rect.a.x = s.read_int16();
    zoom_rect.a.y = s.read_int16();
    zoom_rect.b.x = s.read_int16();
    zoom_rect.b.y = s.read_int16();
    number = s.read16();
    window_palette = s.read16();
    // The position can be resolved because the base constructor has already loaded the subviews.
    // Position 0, or a subview of another type, leaves `frame` null.
    frame = dynamic_cast<WindowFrame*>(read_subview_ref(s));
    title_text = s.read_str();
    // A stored title may come from anywhere; the window keeps no more than
    // it would have taken from its constructor.
    if (length_of(title_text) > MAX_TITLE_LENGTH) {
        // The cut copy is made from the old string, so that one is freed afterwards.
        OwnedString* cut = own_title(text_of(title_text));
        free_string(title_text);
        title_text = cut;
    }
}

Window::~Window()
{
    free_string(title_text);
}

void Window::store(Stream& s) const
{
    ViewGroup::store(s);
    s.write8(flags);
    s.write_int16(zoom_rect.a.x);
    s.write_int16(zoom_rect.a.y);
    s.write_int16(zoom_rect.b.x);
    s.write_int16(zoom_rect.b.y);
    s.write16(number);
    s.write16(window_palette);
    // The frame itself went out with the subviews; this adds just its position among them.
    write_subview_ref(s, frame);
    s.write_str(title_text);
}

Palette Window::palette()
{
    switch (window_palette) {
    case WINDOW_CYAN:
        return Palette(CYAN_WINDOW_PALETTE);
    case WINDOW_GRAY:
        return Palette(GRAY_WINDOW_PALETTE);
    default:
        // A palette number from a damaged stream still gives a usable window.
        return Palette(BLUE_WINDOW_PALETTE);
    }
}

// A null `info` addresses whichever window receives the command; otherwise it must name this one.
bool Window::is_for_me(const Event& event) const
{
    return event.message.info == nullptr || event.message.info == this;
}

void Window::handle_event(Event& event)
{
    // The base class goes first, and the switch then acts on whatever it left in `event`.
    ViewGroup::handle_event(event);
    switch (event.what) {
    case EVT_COMMAND:
        switch (event.message.command) {
        case CMD_RESIZE:
            if ((flags & (WINDOW_MOVE | WINDOW_GROW)) && owner) {
                Point min;
                Point max;
                size_limits(min, max);
                // The move and grow bits go straight into the drag mode, so their values must
                // agree with its bits.
                drag(event, static_cast<uint8_t>(drag_mode | (flags & (WINDOW_MOVE | WINDOW_GROW))),
                     owner->extent(), min, max);
                consume_event(event);
            }
            break;
        case CMD_CLOSE:
            if ((flags & WINDOW_CLOSE) && is_for_me(event)) {
                if (state & STATE_MODAL) {
                    // A dialog in its modal loop ends as if cancelled and
                    // is left for its runner to destroy.
                    event.what = EVT_COMMAND;
                    event.message.command = CMD_CANCEL;
                    // Queued before `consume_event`, while the event still holds the cancel
                    // command.
                    put_event(event);
                    consume_event(event);
                } else {
                    consume_event(event);
                    close();
                }
            }
            break;
        case CMD_ZOOM:
            if ((flags & WINDOW_ZOOM) && is_for_me(event)) {
                zoom();
                consume_event(event);
            }
            break;
        default:
            break;
        }
        break;
    case EVT_KEY_DOWN:
        if (event.key.key_code == KEY_TAB) {
            select_next(false);
            consume_event(event);
        } else if (event.key.key_code == KEY_SHIFT_TAB) {
            select_next(true);
            consume_event(event);
        }
        break;
    case EVT_BROADCAST:
        if (event.message.command == CMD_VIEW_REMOVED && event.message.info == frame)
            frame = nullptr;
        // Number 0 means the window has none, so no broadcast can reach it.
        if (event.message.command == CMD_SELECT_WINDOW_NUM && number != 0 &&
            event.message.info_word() == number && (options & OPT_SELECTABLE)) {
            select();
            consume_event(event);
        }
        break;
    default:
        break;
    }
}

void Window::set_state(uint16_t flags_, bool enable)
{
    ViewGroup::set_state(flags_, enable);
    if (flags_ != STATE_SELECTED)
        return;
    // This re-enters `set_state`, which returns at the test above because the flag is a different
    // one.
    set_state(STATE_ACTIVE, enable);
    CommandSet window_commands{CMD_NEXT, CMD_PREV};
    if (flags & (WINDOW_MOVE | WINDOW_GROW))
        window_commands.enable_cmd(CMD_RESIZE);
    if (flags & WINDOW_CLOSE)
        window_commands.enable_cmd(CMD_CLOSE);
    if (flags & WINDOW_ZOOM)
        window_commands.enable_cmd(CMD_ZOOM);
    if (enable)
        enable_commands(window_commands);
    else
        disable_commands(window_commands);
}

void Window::size_limits(Point& min, Point& max)
{
    View::size_limits(min, max);
    min = min_window_size;
}

void Window::close()
{
    if (valid(CMD_CLOSE))
        destroy();
}

std::string Window::title(int)
{
    return std::string(text_of(title_text));
}

void Window::make_frame()
{
    frame = new WindowFrame(extent());
}

void Window::zoom()
{
    if (!owner)
        return;
    // Only the sizes are compared. With an 80 x 25 owner, a 40 x 10 window at (5, 3) saves (5,
    // 3)-(45, 13) and asks for the whole extent; once the sizes match, the next call asks for the
    // saved rectangle.
    if (size != owner->size) {
        zoom_rect = bounds();
        place(owner->extent());
    } else {
        place(zoom_rect);
    }
}

ScrollBar* Window::standard_scroll_bar(uint16_t bar_options)
{
    const Rect r = extent();
    // The bar lies on the frame's right or bottom edge, clear of the corners: in a 40 x 10 window,
    // (39, 1)-(40, 9) or (2, 9)-(38, 10).
    const Rect where = (bar_options & BAR_VERTICAL) ? Rect(r.b.x - 1, r.a.y + 1, r.b.x, r.b.y - 1)
                                                    : Rect(r.a.x + 2, r.b.y - 1, r.b.x - 2, r.b.y);
    auto* bar = new ScrollBar(where);
    if (!bar)
        return nullptr;
    insert(bar);
    if (bar_options & BAR_HANDLE_KEYBOARD)
        bar->options |= OPT_POST_PROCESS;
    return bar;
}

} // namespace corvane
