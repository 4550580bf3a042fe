/*
 * Arranges captions in columns, draws them and moves the current item, leaving marks and presses
 * to virtual methods. The constructors fill item_texts from a chain or a stream; layout, drawing
 * and events then reach it through item_count and caption, which also cope with a missing
 * collection. column_of, row_of and item_at share a layout rule that draw_box repeats in its own
 * walk over the columns, so both must change together or clicks and cursor will miss the items
 * drawn.
 */
#include "dialogs/choice_group.h"

#include <algorithm>
#include <cstring>

#include "core/event_manager.h"
#include "core/fills.h"
#include "core/keys.h"
#include "dialogs/hot_keys.h"
#include "objects/stream.h"

namespace corvane {

namespace {

constexpr uint8_t CHOICE_GROUP_PALETTE[] = {4, 0x10, 0x11, 0x12, 0x12};

// Palette pairs: text in the low byte, its shortcut colour in the high byte.
constexpr uint16_t COLORS_NORMAL = (3 << 8) | 1;
constexpr uint16_t COLORS_CURRENT = (4 << 8) | 2;

// The box before each caption, and the gap a column group adds to its
// longest caption.
constexpr int BOX_WIDTH = 5;
constexpr int COLUMN_GAP = 6;

// value and current, written as one block.
constexpr uint16_t STORED_BLOCK_SIZE = 4;

void free_chain(ChoiceItem* items)
{
    while (items) {
        ChoiceItem* next = items->next;
        free_string(items->text);
        delete items;
        items = next;
    }
}

void put_char(DrawBuffer& b, int at, uint8_t ch)
{
    // draw_box places the right marker by the widest caption of the column, not the current one,
    // so it can fall past the buffer and is then dropped.
    if (at >= 0 && at < MAX_VIEW_WIDTH)
        b[at] = make_cell(ch, cell_attr(b[at]));
}

} // namespace

// Calls nest, the last item being built first, so a failing outer call has to free the records
// already made behind it.
ChoiceItem* choice_item(std::string_view text, ChoiceItem* next)
{
    auto* item = new ChoiceItem;
    if (!item) {
        free_chain(next);
        return nullptr;
    }
    item->text = own_string(text);
    item->next = next;
    return item;
}

ChoiceGroup::ChoiceGroup(const Rect& bounds, ChoiceItem* items) : View(bounds)
{
    options |= OPT_SELECTABLE | OPT_FIRST_CLICK | OPT_PRE_PROCESS | OPT_POST_PROCESS;
    int count = 0;
    for (const ChoiceItem* p = items; p; p = p->next)
        ++count;
    item_texts = new StringCollection(static_cast<int16_t>(std::min(count, MAX_COLLECTION_SIZE)), 0);
    // The records are used up either way: their strings move into the collection, or are freed
    // when there is none. Inserting at count appends, which keeps the items in chain order.
    while (items) {
        ChoiceItem* next = items->next;
        if (item_texts)
            item_texts->insert_at(item_texts->count, items->text);
        else
            free_string(items->text);
        delete items;
        items = next;
    }
    cursor = Point{2, 0};
    state |= STATE_CURSOR_VISIBLE;
}

ChoiceGroup::ChoiceGroup(Stream& s) : View(s)
{
    uint8_t block[STORED_BLOCK_SIZE];
    s.read(block, STORED_BLOCK_SIZE);
    value = static_cast<uint16_t>(block[0] | (block[1] << 8));
    // The cast restores the sign: stored bytes FF FF read as -1, which the clamp below turns into
    // 0.
    int stored_current = static_cast<int16_t>(block[2] | (block[3] << 8));
    item_texts = new StringCollection(s);
    // A group always has an item and a row to show it on; anything else is
    // not a choice group's data.
    if ((item_count() == 0 || size.y <= 0) && s.status == STREAM_OK)
        s.error(STREAM_READ_ERROR, 0);
    // With five items a stored 9 becomes 4. The inner max keeps the upper bound at 0 for an empty
    // group, as clamp needs bounds in order.
    current = static_cast<int16_t>(std::clamp(stored_current, 0, std::max(item_count() - 1, 0)));
}

ChoiceGroup::~ChoiceGroup()
{
    delete item_texts;
}

void ChoiceGroup::store(Stream& s) const
{
    View::store(s);
    const uint8_t block[STORED_BLOCK_SIZE] = {
        static_cast<uint8_t>(value),
        static_cast<uint8_t>(value >> 8),
        static_cast<uint8_t>(current),
        static_cast<uint8_t>(static_cast<uint16_t>(current) >> 8),
    };
    s.write(block, STORED_BLOCK_SIZE);
    // The loading constructor reads a collection after the block in any case, so one is written
    // even when item_texts is null.
    if (item_texts) {
        item_texts->store(s);
    } else {
        // The form of an empty string collection.
        StringCollection none(0, 0);
        none.store(s);
    }
}

std::string_view ChoiceGroup::caption(int index) const
{
    if (index < 0 || index >= item_count())
        return {};
    return text_of(item_texts->string_at(static_cast<int16_t>(index)));
}

// ---- data ------------------------------------------------------------------

uint16_t ChoiceGroup::data_size()
{
    // get_data and set_data copy this same number of bytes, so the three must stay in step.
    return sizeof(value);
}

void ChoiceGroup::get_data(void* record)
{
    std::memcpy(record, &value, sizeof(value));
    refresh();
}

void ChoiceGroup::set_data(const void* record)
{
    std::memcpy(&value, record, sizeof(value));
    refresh();
}

uint16_t ChoiceGroup::help_context()
{
    // Items take consecutive help contexts: a base of 100 and current 2 give 102.
    return static_cast<uint16_t>(View::help_context() + current);
}

bool ChoiceGroup::item_marked(int)
{
    return false;
}

void ChoiceGroup::item_pressed(int)
{
}

void ChoiceGroup::focus_moved(int)
{
}

void ChoiceGroup::set_state(uint16_t flags, bool enable)
{
    View::set_state(flags, enable);
    if (flags == STATE_SELECTED)
        refresh();
}

// ---- layout ----------------------------------------------------------------

int ChoiceGroup::column_of(int index) const
{
    const int h = rows();
    if (index < h)
        return 0;
    // Starting one gap to the left lets the first group land on 0. With two rows and captions of
    // 3, 5, 4 and 2 characters, items 2 and 3 start at 0 + 5 + 6 = 11.
    int column = -COLUMN_GAP;
    int width = 0;
    for (int k = 0; k <= index; ++k) {
        if (k % h == 0) {
            column += width + COLUMN_GAP;
            width = 0;
        }
        if (k < item_count())
            width = std::max<int>(width, static_cast<int>(caption(k).size()));
    }
    return column;
}

int ChoiceGroup::row_of(int index) const
{
    return index % rows();
}

int ChoiceGroup::item_at(Point p) const
{
    if (!extent().contains(p))
        return -1;
    const int h = rows();
    int k = 0;
    // Moves on by whole groups while the next one starts at or before the point. In a layout with
    // groups at 0, 11 and 21, the point (12, 1) stops at k = 2 and gives item 3. Past the last
    // item each step still adds the gap, so the loop ends.
    while (p.x >= column_of(k + h))
        k += h;
    int index = k + p.y;
    return index < item_count() ? index : -1;
}

// ---- drawing ---------------------------------------------------------------

Palette ChoiceGroup::palette()
{
    return Palette(CHOICE_GROUP_PALETTE);
}

void ChoiceGroup::draw_box(std::string_view box, uint8_t marker)
{
    const int width = std::min<int>(size.x, MAX_VIEW_WIDTH);
    const int h = rows();
    const int count = item_count();
    const uint16_t normal = map_color(COLORS_NORMAL);
    const uint16_t highlight = map_color(COLORS_CURRENT);
    const bool selected = (state & STATE_SELECTED) != 0;
    if (width > 0) {
        DrawBuffer b;
        for (int y = 0; y < size.y; ++y) {
            fill_cells(b, 0, ' ', static_cast<uint8_t>(normal), width);
            // Column groups are walked left to right, each starting where the
            // one before it ends; none past the buffer can be drawn.
            int column = 0;
            for (int first = 0; first < count && column < MAX_VIEW_WIDTH; first += h) {
                int widest = 0;
                for (int k = first; k < std::min(first + h, count); ++k)
                    widest = std::max<int>(widest, static_cast<int>(caption(k).size()));
                const int i = first + y;
                // An item whose box and caption would not fit in the buffer is left out whole
                // instead of being cut.
                if (y < h && i < count && column + marked_text_length(caption(i)) + BOX_WIDTH < MAX_VIEW_WIDTH) {
                    const bool is_current = selected && i == current;
                    const uint16_t colors = is_current ? highlight : normal;
                    move_text_to_cells(b, column, box, static_cast<uint8_t>(colors));
                    if (item_marked(i))
                        put_char(b, column + 2, marker);
                    move_marked_text_to_cells(b, column + BOX_WIDTH, caption(i), colors);
                    if (show_markers && is_current) {
                        put_char(b, column, marker_chars[0]);
                        // This is the last cell of the gap: a group at column 0 with a widest
                        // caption of 5 has it in column 10, just before the next group at 11.
                        put_char(b, column + widest + COLUMN_GAP - 1, marker_chars[1]);
                    }
                }
                column += widest + COLUMN_GAP;
            }
            write_row(0, y, width, 1, b);
        }
    }
    move_cursor(column_of(current) + 2, row_of(current));
}

// ---- events ----------------------------------------------------------------

bool ChoiceGroup::move_with_arrow(uint16_t key_code)
{
    const int count = item_count();
    const int h = rows();
    int c = current;
    switch (key_code) {
    case KEY_UP:
        if (--c < 0)
            c = count - 1;
        break;
    case KEY_DOWN:
        if (++c >= count)
            c = 0;
        break;
    case KEY_RIGHT:
        // Past the end, Right goes on in the next row of the first column: with five items in two
        // rows, item 4 gives (6 + 1) % 2 = 1. The second check covers a view with more rows than
        // items.
        c += h;
        if (c >= count) {
            c = (c + 1) % h;
            if (c >= count)
                c = 0;
        }
        break;
    case KEY_LEFT:
        if (c > 0) {
            // The reverse of Right: with five items in two rows, item 1 gives -1, and 3 * 2 - 1 -
            // 1 = 4. Where the last column has no such row, min picks the last item.
            c -= h;
            if (c < 0)
                c = std::min(((count + h - 1) / h) * h + c - 1, count - 1);
        } else {
            c = count - 1;
        }
        break;
    default:
        return false;
    }
    current = static_cast<int16_t>(c);
    return true;
}

void ChoiceGroup::track_mouse(Event& event)
{
    int i = item_at(to_local(event.mouse.where));
    if (i != -1)
        current = static_cast<int16_t>(i);
    refresh();
    while (wait_mouse_event(event, EVT_MOUSE_MOVE)) {
        // The cursor shows whether letting go at this point would press the item.
        if (item_at(to_local(event.mouse.where)) == current)
            show_cursor();
        else
            hide_cursor();
    }
    show_cursor();
    // Only a release over the item that was pressed presses it.
    if (item_at(to_local(event.mouse.where)) == current) {
        item_pressed(current);
        refresh();
    }
}

void ChoiceGroup::handle_event(Event& event)
{
    View::handle_event(event);
    // A group without items has nothing to choose (only a damaged load
    // gives one).
    const int count = item_count();
    switch (event.what) {
    case EVT_MOUSE_DOWN:
        if (count > 0)
            track_mouse(event);
        consume_event(event);
        break;
    case EVT_KEY_DOWN: {
        if (count == 0)
            break;
        const bool focused = (state & STATE_FOCUSED) != 0;
        const uint16_t code = ctrl_key_to_arrow(event.key.key_code);
        // Arrow keys end here even without the focus: they stay unconsumed and are not tried as
        // hot keys.
        if (code == KEY_UP || code == KEY_DOWN || code == KEY_LEFT || code == KEY_RIGHT) {
            if (focused && move_with_arrow(code)) {
                focus_moved(current);
                refresh();
                consume_event(event);
            }
            break;
        }
        const HotKeyMatch how =
            (focused || hot_key_match_for(*this) == HotKeyMatch::ALT_OR_CHAR) ? HotKeyMatch::ALT_OR_CHAR
                                                                              : HotKeyMatch::ALT_ONLY;
        // When captions share a hot key, the first one wins. Unlike an arrow key, a hot key also
        // presses the item it moves to.
        for (int i = 0; i < count; ++i) {
            if (is_hot_key(event.key, hot_key_of(caption(i)), how)) {
                select();
                current = static_cast<int16_t>(i);
                focus_moved(current);
                item_pressed(current);
                refresh();
                consume_event(event);
                return;
            }
        }
        if (focused && event.key.char_code() == ' ') {
            item_pressed(current);
            refresh();
            consume_event(event);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace corvane
