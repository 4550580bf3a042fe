/*
 * Edits one line of text in a heap buffer whose first byte is the length and whose characters
 * follow. Construction, from arguments or a stream, fixes the buffer's size, which then also
 * governs the data record and the release of the memory. Keys go from handle_event to edit, which
 * changes the text and cursor; for a key it took, handle_event then clears the selection and
 * scrolls. The mouse scrolls or drags a selection. All of this works on positions counted from 0,
 * which draw turns into columns.
 */
#include "dialogs/input_line.h"

#include <algorithm>
#include <cstring>

#include "core/event_manager.h"
#include "core/fills.h"
#include "core/heap.h"
#include "core/keys.h"
#include "objects/stream.h"

namespace corvane {

namespace {

constexpr uint8_t INPUT_LINE_PALETTE[] = {4, 0x13, 0x13, 0x14, 0x15};

constexpr uint8_t COLOR_NORMAL = 1;
constexpr uint8_t COLOR_FOCUSED = 2;
constexpr uint8_t COLOR_SELECTION = 3;
constexpr uint8_t COLOR_ARROWS = 4;

constexpr uint8_t CHAR_RIGHT_ARROW = 0x10;
constexpr uint8_t CHAR_LEFT_ARROW = 0x11;
constexpr uint8_t CHAR_CTRL_Y = 25;

// max_length, cursor_pos, first_pos, sel_start and sel_end, written as one block.
constexpr uint16_t STORED_BLOCK_SIZE = 10;

// The extra byte is for the length, so a limit of 80 takes 81 bytes. Null when heap_get gives
// nothing; the line then exists without text, and valid refuses CMD_VALID.
uint8_t* new_buffer(int max_length)
{
    auto* buffer = static_cast<uint8_t*>(heap_get(static_cast<size_t>(max_length) + 1));
    if (buffer)
        buffer[0] = 0;
    return buffer;
}

int16_t get16(const uint8_t* at)
{
    return static_cast<int16_t>(at[0] | (at[1] << 8));
}

void put16(uint8_t* at, int16_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8);
}

int16_t clamped(int value, int low, int high)
{
    return static_cast<int16_t>(std::clamp(value, low, high));
}

} // namespace

InputLine::InputLine(const Rect& bounds, int max_length_) : View(bounds)
{
    state |= STATE_CURSOR_VISIBLE;
    options |= OPT_SELECTABLE | OPT_FIRST_CLICK;
    max_length = clamped(max_length_, 0, MAX_INPUT_LENGTH);
    text = new_buffer(max_length);
}

InputLine::InputLine(Stream& s) : View(s)
{
    uint8_t block[STORED_BLOCK_SIZE];
    s.read(block, STORED_BLOCK_SIZE);
    int stored_max = get16(block);
    if (stored_max < 1 || stored_max > MAX_INPUT_LENGTH) {
        // No line takes that many characters, or none at all: the data is
        // not an input line. The view is still made whole, so that its
        // owner can destroy it.
        s.error(STREAM_READ_ERROR, 0);
    }
    // A rejected size is clamped as well, because both the allocation and the destructor compute
    // the block's size from max_length.
    max_length = clamped(stored_max, 0, MAX_INPUT_LENGTH);
    text = new_buffer(max_length);

    // Every stored character is read, so that what follows the line is read
    // from the right place; only max_length of them are kept.
    int stored_length = s.read8();
    char chars_read[MAX_INPUT_LENGTH];
    s.read(chars_read, static_cast<uint16_t>(stored_length));
    if (text) {
        int n = std::min<int>(stored_length, max_length);
        std::memcpy(chars(), chars_read, static_cast<size_t>(n));
        set_length(n);
    }

    // Positions are limited by the text kept, not by the stored one: with 10 characters, a stored
    // cursor of 40 becomes 10. sel_end may not fall before sel_start.
    int n = length();
    cursor_pos = clamped(get16(block + 2), 0, n);
    first_pos = clamped(get16(block + 4), 0, n);
    sel_start = clamped(get16(block + 6), 0, n);
    sel_end = clamped(get16(block + 8), sel_start, n);
}

InputLine::~InputLine()
{
    // max_length must still be what new_buffer was given, since the heap is told the size.
    if (text)
        heap_free(text, static_cast<size_t>(max_length) + 1);
}

void InputLine::store(Stream& s) const
{
    // The order and the block's offsets must match what the stream constructor reads.
    View::store(s);
    uint8_t block[STORED_BLOCK_SIZE];
    put16(block, max_length);
    put16(block + 2, cursor_pos);
    put16(block + 4, first_pos);
    put16(block + 6, sel_start);
    put16(block + 8, sel_end);
    s.write(block, STORED_BLOCK_SIZE);
    s.write_str(text_view());
}

std::string_view InputLine::text_view() const
{
    if (!text)
        return {};
    return {reinterpret_cast<const char*>(text + 1), text[0]};
}

// ---- data ------------------------------------------------------------------

uint16_t InputLine::data_size()
{
    return static_cast<uint16_t>(max_length + 1);
}

void InputLine::get_data(void* record)
{
    auto* to = static_cast<uint8_t*>(record);
    // Clearing first leaves zeros behind a short text, and an empty string when there is no
    // buffer.
    std::memset(to, 0, data_size());
    if (text)
        std::memcpy(to, text, static_cast<size_t>(length()) + 1);
}

void InputLine::set_data(const void* record)
{
    if (!text)
        return;
    // Reads the whole field even for a short text, so the record must hold max_length + 1 bytes.
    std::memcpy(text, record, data_size());
    // A length byte beyond the field would let drawing and get_data reach
    // past the buffer; the characters that fit are kept.
    if (text[0] > max_length)
        set_length(max_length);
    select_all(true);
}

bool InputLine::valid(uint16_t command)
{
    if (command == CMD_VALID && !text)
        return false;
    return View::valid(command);
}

// ---- selection and scrolling -----------------------------------------------

void InputLine::select_all(bool enable)
{
    cursor_pos = 0;
    first_pos = 0;
    sel_start = 0;
    sel_end = static_cast<int16_t>(enable ? length() : 0);
    refresh();
}

// Two columns are kept free of text, so a view 12 wide shows 10 characters: with first_pos 0,
// length 10 gives 12 > 12, false, and length 11 gives 13 > 12, true. Direction 0 never scrolls.
bool InputLine::can_scroll(int direction) const
{
    if (direction < 0)
        return first_pos > 0;
    if (direction > 0)
        return length() - first_pos + 2 > size.x;
    return false;
}

void InputLine::delete_selection()
{
    int end = std::min<int>(sel_end, length());
    if (sel_start < 0 || sel_start >= end)
        return;
    // The tail closes the gap: removing 1 to 3 from "abcdef" leaves "adef" with the cursor at 1.
    // sel_start and sel_end stay as they were; handle_event resets them.
    std::memmove(chars() + sel_start, chars() + end, static_cast<size_t>(length() - end));
    set_length(length() - (end - sel_start));
    cursor_pos = sel_start;
}

void InputLine::set_state(uint16_t flags, bool enable)
{
    View::set_state(flags, enable);
    // Only a call for exactly one of these flags gets to select_all, so toggling the insert cursor
    // leaves the selection alone.
    if (flags == STATE_SELECTED || (flags == STATE_ACTIVE && (state & STATE_SELECTED)))
        select_all(enable);
}

// ---- drawing ---------------------------------------------------------------

Palette InputLine::palette()
{
    return Palette(INPUT_LINE_PALETTE);
}

void InputLine::draw()
{
    const int width = std::min<int>(size.x, MAX_VIEW_WIDTH);
    if (width <= 0 || size.y <= 0)
        return;
    const auto color = static_cast<uint8_t>(map_color((state & STATE_FOCUSED) ? COLOR_FOCUSED : COLOR_NORMAL));
    DrawBuffer b;
    fill_cells(b, 0, ' ', color, width);
    std::string_view shown = text_view().substr(std::min<size_t>(static_cast<size_t>(first_pos), length()));
    move_text_to_cells(b, 1, shown.substr(0, static_cast<size_t>(std::max(size.x - 2, 0))), 0);
    const auto arrows = static_cast<uint8_t>(map_color(COLOR_ARROWS));
    if (can_scroll(1))
        fill_cells(b, size.x - 1, CHAR_RIGHT_ARROW, arrows, 1);
    if (state & STATE_SELECTED) {
        if (can_scroll(-1))
            fill_cells(b, 0, CHAR_LEFT_ARROW, arrows, 1);
        // From text positions to columns: with first_pos 5, a selection of 3 to 9 and a width of
        // 12, left is 0 and right is 4, so columns 1 to 4 are marked.
        int left = std::max(sel_start - first_pos, 0);
        int right = std::min(sel_end - first_pos, size.x - 2);
        if (left < right)
            fill_cells(b, left + 1, 0, static_cast<uint8_t>(map_color(COLOR_SELECTION)), right - left);
    }
    write_row(0, 0, width, size.y, b);
    move_cursor(cursor_pos - first_pos + 1, 0);
}

// ---- events ----------------------------------------------------------------

int InputLine::position_at(int x) const
{
    // The inverse of the drawing: with first_pos 5, column 3 is position 7. Columns further left
    // count as column 1, and a click past the end gives the end.
    return std::clamp(std::max(x, 1) + first_pos - 1, 0, length());
}

void InputLine::scroll_while_held(Event& event, int direction)
{
    do {
        if (can_scroll(direction)) {
            first_pos = static_cast<int16_t>(first_pos + direction);
            refresh();
        }
    } while (wait_mouse_event(event, EVT_MOUSE_AUTO));
}

void InputLine::drag_selection(Event& event)
{
    // Kept as a text position, not a column, so it stays on its character while the line scrolls.
    const int anchor = position_at(to_local(event.mouse.where).x);
    do {
        int x = to_local(event.mouse.where).x;
        if (event.what == EVT_MOUSE_AUTO) {
            int direction = x <= 0 ? -1 : x >= size.x - 1 ? 1 : 0;
            if (can_scroll(direction))
                first_pos = static_cast<int16_t>(first_pos + direction);
        }
        cursor_pos = static_cast<int16_t>(position_at(x));
        // Dragging left of the anchor swaps the ends, so sel_start never exceeds sel_end here.
        sel_start = static_cast<int16_t>(std::min<int>(cursor_pos, anchor));
        sel_end = static_cast<int16_t>(std::max<int>(cursor_pos, anchor));
        refresh();
    } while (wait_mouse_event(event, EVT_MOUSE_MOVE | EVT_MOUSE_AUTO));
}

// Applies one editing key; false for a key the line does not take.
bool InputLine::edit(uint16_t key_code)
{
    const int n = length();
    switch (ctrl_key_to_arrow(key_code)) {
    case KEY_LEFT:
        if (cursor_pos > 0)
            --cursor_pos;
        return true;
    case KEY_RIGHT:
        if (cursor_pos < n)
            ++cursor_pos;
        return true;
    case KEY_HOME:
        cursor_pos = 0;
        return true;
    case KEY_END:
        cursor_pos = static_cast<int16_t>(n);
        return true;
    case KEY_BACKSPACE:
        if (cursor_pos > 0) {
            std::memmove(chars() + cursor_pos - 1, chars() + cursor_pos, static_cast<size_t>(n - cursor_pos));
            set_length(n - 1);
            --cursor_pos;
            // Moving the view back along with the cursor keeps the cursor in its column while
            // hidden text comes back in.
            if (first_pos > 0)
                --first_pos;
        }
        return true;
    case KEY_DELETE:
        // Without a selection, the character under the cursor becomes one for delete_selection to
        // remove; at the end of the text nothing happens.
        if (sel_start == sel_end && cursor_pos < n) {
            sel_start = cursor_pos;
            sel_end = static_cast<int16_t>(cursor_pos + 1);
        }
        delete_selection();
        return true;
    case KEY_INSERT:
        // The flag set means overwriting, clear means inserting.
        set_state(STATE_CURSOR_INSERT, !(state & STATE_CURSOR_INSERT));
        return true;
    default:
        break;
    }

    const uint8_t ch = static_cast<uint8_t>(key_code);
    if (ch == CHAR_CTRL_Y) {
        set_length(0);
        cursor_pos = 0;
        return true;
    }
    // Control codes and keys without a character are refused, so handle_event leaves the event
    // unconsumed.
    if (ch < ' ')
        return false;
    if (state & STATE_CURSOR_INSERT) {
        // Overwriting: the character under the cursor makes way, if there is one.
        if (cursor_pos < n) {
            // Dropping the old character first also makes room in a full field: with a limit of 5,
            // typing X at position 2 turns "abcde" into "abde", then "abXde".
            std::memmove(chars() + cursor_pos, chars() + cursor_pos + 1, static_cast<size_t>(n - cursor_pos - 1));
            set_length(n - 1);
        }
    } else {
        delete_selection();
    }
    // A full field drops the character.
    if (length() < max_length) {
        if (first_pos > cursor_pos)
            first_pos = cursor_pos;
        std::memmove(chars() + cursor_pos + 1, chars() + cursor_pos, static_cast<size_t>(length() - cursor_pos));
        chars()[cursor_pos] = static_cast<char>(ch);
        set_length(length() + 1);
        ++cursor_pos;
    }
    return true;
}

void InputLine::handle_event(Event& event)
{
    View::handle_event(event);
    // Past this test the buffer exists, which edit relies on.
    if (!(state & STATE_SELECTED) || !text)
        return;
    switch (event.what) {
    case EVT_MOUSE_DOWN: {
        int x = to_local(event.mouse.where).x;
        // The outer columns, where the arrows are drawn, scroll; with nothing to scroll to, a
        // press there selects like any other.
        int direction = x <= 0 ? -1 : x >= size.x - 1 ? 1 : 0;
        if (can_scroll(direction))
            scroll_while_held(event, direction);
        else if (event.mouse.double_click)
            select_all(true);
        else
            drag_selection(event);
        consume_event(event);
        break;
    }
    case EVT_KEY_DOWN:
        if (!edit(event.key.key_code))
            return;
        // Every key that edits or moves drops the selection and brings the
        // cursor back into the field.
        sel_start = 0;
        sel_end = 0;
        if (first_pos > cursor_pos)
            first_pos = cursor_pos;
        // At a width of 12 with the cursor at 15, first_pos becomes at least 5, and draw then puts
        // the cursor no further than column 11, the last one.
        if (first_pos < cursor_pos - size.x + 2)
            first_pos = static_cast<int16_t>(cursor_pos - size.x + 2);
        refresh();
        consume_event(event);
        break;
    default:
        break;
    }
}

} // namespace corvane
