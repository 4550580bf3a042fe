/*
 * Turns mouse, key and broadcast events into one command and paints the button to match its state.
 * handle_event recognises a press and passes it to activate, directly or through track_mouse. The
 * flags field keeps what the button was built as, while is_default says whether it answers Enter
 * now; the two part while another button has the focus. STATE_DISABLED follows the command set: it
 * is worked out on construction, after loading and again when a broadcast reports a change.
 */
#include "dialogs/button.h"

#include <algorithm>

#include "core/fills.h"
#include "dialogs/hot_keys.h"
#include "objects/stream.h"
#include "views/view_group.h"

namespace corvane {

namespace {

constexpr uint8_t BUTTON_PALETTE[] = {8, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0E, 0x0E, 0x0F};

// Palette entries: the text colours, the shortcut colours that go with
// them, and the shadow.
constexpr uint8_t COLOR_NORMAL = 1;
constexpr uint8_t COLOR_DEFAULT = 2;
constexpr uint8_t COLOR_SELECTED = 3;
constexpr uint8_t COLOR_DISABLED = 4;
constexpr uint8_t COLOR_NORMAL_SHORTCUT = 5;
constexpr uint8_t COLOR_DEFAULT_SHORTCUT = 6;
constexpr uint8_t COLOR_SELECTED_SHORTCUT = 7;
constexpr uint8_t COLOR_SHADOW = 8;

constexpr uint8_t CHAR_LOWER_HALF = 0xDC;
constexpr uint8_t CHAR_FULL_BLOCK = 0xDB;
constexpr uint8_t CHAR_UPPER_HALF = 0xDF;

// The four bytes after the caption in the stored form.
constexpr uint16_t STORED_BLOCK_SIZE = 4;

OwnedString* own_title(std::string_view title)
{
    return own_string(title.substr(0, std::min<size_t>(title.size(), MAX_BUTTON_TITLE_LENGTH)));
}

// Only the character of the cell changes; the colour stays.
void put_char(DrawBuffer& b, int at, uint8_t ch)
{
    // A button one column wide makes draw_state ask for column s - 1 = -1, so positions outside
    // the buffer are ignored.
    if (at >= 0 && at < MAX_VIEW_WIDTH)
        b[at] = make_cell(ch, cell_attr(b[at]));
}

void post_command(View& sender, uint16_t command)
{
    Event e;
    e.what = EVT_COMMAND;
    e.message.command = command;
    e.message.info = &sender;
    sender.put_event(e);
}

} // namespace

Button::Button(const Rect& bounds, std::string_view title_, uint16_t command_, uint8_t flags_) : View(bounds)
{
    options |= OPT_SELECTABLE | OPT_FIRST_CLICK | OPT_PRE_PROCESS | OPT_POST_PROCESS;
    event_mask |= EVT_BROADCAST;
    if (!is_command_enabled(command_))
        state |= STATE_DISABLED;
    flags = flags_;
    is_default = (flags_ & BUTTON_DEFAULT) != 0;
    title = own_title(title_);
    command = command_;
}

Button::Button(Stream& s) : View(s)
{
    title = s.read_str();
    // Stored data may exceed the limit the other constructor keeps. The cut copy is made before
    // the original is freed, because it is taken from it.
    if (length_of(title) > MAX_BUTTON_TITLE_LENGTH) {
        OwnedString* cut = own_title(text_of(title));
        free_string(title);
        title = cut;
    }
    // Command low byte, command high byte, flags, default byte: command 0x1234 is stored as 34 12.
    uint8_t block[STORED_BLOCK_SIZE];
    s.read(block, STORED_BLOCK_SIZE);
    command = static_cast<uint16_t>(block[0] | (block[1] << 8));
    flags = block[2];
    is_default = block[3] != 0;
    // The commands enabled now decide, not those of the program that stored it.
    if (is_command_enabled(command))
        state = static_cast<uint16_t>(state & ~STATE_DISABLED);
    else
        state |= STATE_DISABLED;
}

Button::~Button()
{
    free_string(title);
}

void Button::store(Stream& s) const
{
    // The order here, base fields, caption, block, is the order the loading constructor reads them
    // in.
    View::store(s);
    s.write_str(title);
    const uint8_t block[STORED_BLOCK_SIZE] = {
        static_cast<uint8_t>(command), static_cast<uint8_t>(command >> 8), flags, static_cast<uint8_t>(is_default ? 1 : 0),
    };
    s.write(block, STORED_BLOCK_SIZE);
}

Palette Button::palette()
{
    return Palette(BUTTON_PALETTE);
}

void Button::draw()
{
    draw_state(false);
}

void Button::draw_state(bool pressed)
{
    const int width = std::min<int>(size.x, MAX_VIEW_WIDTH);
    if (width <= 0 || size.y <= 0)
        return;

    uint8_t text_color = COLOR_NORMAL;
    uint8_t shortcut_color = COLOR_NORMAL_SHORTCUT;
    // Disabled outranks the other states, and its shortcut letter gets no colour of its own.
    // Without STATE_ACTIVE even a default button looks normal.
    if (state & STATE_DISABLED) {
        text_color = COLOR_DISABLED;
        shortcut_color = COLOR_DISABLED;
    } else if (state & STATE_ACTIVE) {
        if (state & STATE_SELECTED) {
            text_color = COLOR_SELECTED;
            shortcut_color = COLOR_SELECTED_SHORTCUT;
        } else if (is_default) {
            text_color = COLOR_DEFAULT;
            shortcut_color = COLOR_DEFAULT_SHORTCUT;
        }
    }
    // Two entries are mapped in one call, the text in the low byte and the shortcut in the high
    // one: a default button passes 0x0602.
    const uint16_t colors = map_color(static_cast<uint16_t>((shortcut_color << 8) | text_color));
    const uint8_t normal = static_cast<uint8_t>(colors);
    const uint8_t shadow = static_cast<uint8_t>(map_color(COLOR_SHADOW));
    const bool markers = show_markers && !pressed;

    const int s = width - 1;
    // Heights 2 and 3 put the caption in row 0, height 4 in row 1. At height 1 the loop does not
    // run and only the shadow row is drawn.
    const int title_row = size.y / 2 - 1;
    uint8_t bottom = ' ';
    DrawBuffer b;
    for (int y = 0; y <= size.y - 2; ++y) {
        fill_cells(b, 0, ' ', normal, width);
        fill_cells(b, 0, 0, shadow, 1);
        int indent;
        if (pressed) {
            fill_cells(b, 1, 0, shadow, 1);
            bottom = ' ';
            indent = 2;
        } else {
            fill_cells(b, s, 0, shadow, 1);
            if (!show_markers) {
                // The lower half block starts the side shadow half a row down, full blocks
                // continue it, and the bottom row, drawn after the loop, closes it with upper
                // halves.
                put_char(b, s, y == 0 ? CHAR_LOWER_HALF : CHAR_FULL_BLOCK);
                bottom = CHAR_UPPER_HALF;
            }
            indent = 1;
        }
        if (y == title_row && title) {
            int column = 1;
            // Centred within the face: at width 12, s is 11, and a two-character caption gets
            // column (11 - 2 - 1) / 2 = 4, so it starts in cell 5 when raised and cell 6 when
            // pressed. Captions too long to centre start at column 1.
            if (!(flags & BUTTON_LEFT_ALIGN))
                column = std::max((s - marked_text_length(title->text()) - 1) / 2, 1);
            move_marked_text_to_cells(b, indent + column, title->text(), colors);
            if (markers) {
                int pair = (state & STATE_SELECTED) ? 0 : is_default ? 2 : 4;
                put_char(b, 0, marker_chars[pair]);
                put_char(b, s, marker_chars[pair + 1]);
            }
        }
        if (markers) {
            put_char(b, 1, '[');
            put_char(b, s - 1, ']');
        }
        write_row(0, y, width, 1, b);
    }
    fill_cells(b, 0, ' ', shadow, 2);
    fill_cells(b, 2, bottom, shadow, s - 1);
    write_row(0, size.y - 1, width, 1, b);
}

void Button::handle_event(Event& event)
{
    // The first and last columns and the bottom row are the button's shadow
    // and edges: a click there neither selects nor presses it.
    Rect click = extent();
    click.a.x = static_cast<int16_t>(click.a.x + 1);
    click.b.x = static_cast<int16_t>(click.b.x - 1);
    click.b.y = static_cast<int16_t>(click.b.y - 1);
    // This must come before the base handler, which would otherwise select the button on such a
    // click.
    if (event.what == EVT_MOUSE_DOWN && !click.contains(to_local(event.mouse.where)))
        consume_event(event);

    View::handle_event(event);

    switch (event.what) {
    case EVT_MOUSE_DOWN:
        track_mouse(event);
        break;
    case EVT_KEY_DOWN: {
        char hot_key = hot_key_of(text_of(title));
        if (is_hot_key(event.key, hot_key, hot_key_match_for(*this)) ||
            ((state & STATE_FOCUSED) && event.key.char_code() == ' ')) {
            activate();
            consume_event(event);
        }
        break;
    }
    case EVT_BROADCAST:
        switch (event.message.command) {
        case CMD_DEFAULT:
            // Broadcasts reach disabled buttons too; Enter must not press one.
            if (is_default && !(state & STATE_DISABLED)) {
                activate();
                consume_event(event);
            }
            break;
        case CMD_GRAB_DEFAULT:
        case CMD_RELEASE_DEFAULT:
            // Only the button built as the default reacts. It gives up is_default when another
            // button gains the focus and takes it back when that one loses it.
            if (flags & BUTTON_DEFAULT) {
                is_default = event.message.command == CMD_RELEASE_DEFAULT;
                refresh();
            }
            break;
        case CMD_COMMAND_SET_CHANGED:
            follow_commands();
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

// Holds control until the mouse button is released, redrawing only when the pointer crosses the
// edge of the area. Letting go outside sends nothing; inside, the face stays pushed in until
// activate returns.
void Button::track_mouse(Event& event)
{
    // The face moves one column to the right when pressed, so the area
    // that keeps it pressed does too.
    Rect track = extent();
    track.a.x = static_cast<int16_t>(track.a.x + 1);
    track.b.y = static_cast<int16_t>(track.b.y - 1);
    bool down = false;
    auto follow = [&] {
        bool inside = track.contains(to_local(event.mouse.where));
        if (inside != down) {
            down = inside;
            draw_state(down);
        }
    };
    follow();
    while (wait_mouse_event(event, EVT_MOUSE_MOVE))
        follow();
    // The release itself may come from elsewhere than the last move.
    follow();
    if (down) {
        activate();
        draw_state(false);
    }
    consume_event(event);
}

void Button::follow_commands()
{
    bool disable = !is_command_enabled(command);
    if (disable == ((state & STATE_DISABLED) != 0))
        return;
    set_state(STATE_DISABLED, disable);
    // Needed here because set_state redraws only for the selected and active bits.
    refresh();
}

void Button::set_state(uint16_t flags_, bool enable)
{
    View::set_state(flags_, enable);
    if (flags_ & (STATE_SELECTED | STATE_ACTIVE))
        refresh();
    if (flags_ & STATE_FOCUSED)
        make_default(enable);
}

// Called as the focus comes and goes. The button flagged as default returns at once, since it
// hears the broadcasts instead of sending them; any other sender ignores its own broadcast and so
// sets is_default itself.
void Button::make_default(bool enable)
{
    if (flags & BUTTON_DEFAULT)
        return;
    message(owner, EVT_BROADCAST, enable ? CMD_GRAB_DEFAULT : CMD_RELEASE_DEFAULT, this);
    is_default = enable;
    refresh();
}

void Button::activate()
{
    // The history broadcast goes out first, so the lists can record their fields before the
    // command has any effect.
    message(owner, EVT_BROADCAST, CMD_RECORD_HISTORY, nullptr);
    if (flags & BUTTON_BROADCAST)
        message(owner, EVT_BROADCAST, command, this);
    else
        post_command(*this, command);
}

} // namespace corvane
