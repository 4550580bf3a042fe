/*
 * Shows the entries of one status definition and turns a click or a key on them into a command.
 * update compares the top view's help context with help_ctx, and on a change select_items points
 * `items` at the entries of the matching definition; drawing, mouse tracking and key handling then
 * work from `items`. draw_selected and item_at must lay the entries out alike, or a click would
 * land on the wrong one. A click posts a command event, while a key event is rewritten in place.
 */
#include "app/status_line.h"

#include <algorithm>

#include "core/fills.h"
#include "objects/stream.h"

namespace corvane {

namespace {

// Entries 2-7 of the application palette, as the menus use them.
constexpr uint8_t STATUS_PALETTE[] = {6, 2, 3, 4, 5, 6, 7};

// Text in the low byte, the "~" part in the high byte.
constexpr uint16_t STATUS_COLORS_NORMAL = 0x0301;
constexpr uint16_t STATUS_COLORS_PRESSED = 0x0604;
constexpr uint16_t STATUS_COLORS_DISABLED = 0x0202;
constexpr uint16_t STATUS_COLORS_PRESSED_DISABLED = 0x0505;

constexpr uint8_t HINT_SEPARATOR = 0xB3;

// Adds one blank cell on each side: 7 cells of text make a span of 9. The item must have a text,
// so item_at skips those without.
int span_of(const StatusItem* item)
{
    return marked_text_length(item->text->text()) + 2;
}

} // namespace

StatusLine::StatusLine(const Rect& bounds, StatusDef* defs_) : View(bounds), defs(defs_)
{
    options |= OPT_PRE_PROCESS;
    event_mask |= EVT_BROADCAST;
    // The top and bottom edges both follow the owner's bottom, and the right edge its width, so
    // the line keeps its height.
    grow_mode = GROW_LO_Y | GROW_HI_X | GROW_HI_Y;
    select_items();
}

StatusLine::StatusLine(Stream& s) : View(s)
{
    uint16_t def_count = s.read16();
    // Points at the link to fill next, so the chain keeps the stored order.
    StatusDef** def_tail = &defs;
    // Every definition and item costs memory: stored counts are followed
    // only while there is room.
    for (uint16_t d = 0; d < def_count && s.has_room(); ++d) {
        uint16_t min = s.read16();
        uint16_t max = s.read16();
        uint16_t item_count = s.read16();
        StatusItem* first = nullptr;
        StatusItem** tail = &first;
        for (uint16_t i = 0; i < item_count && s.has_room(); ++i) {
            OwnedString* text = s.read_str();
            uint16_t key_code = s.read16();
            uint16_t command = s.read16();
            auto* item = new StatusItem;
            if (!item) {
                // The item's fields are already read, so the stream stays in step; only the text
                // has to be freed.
                free_string(text);
                continue;
            }
            item->text = text;
            item->key_code = key_code;
            item->command = command;
            *tail = item;
            tail = &item->next;
        }
        // On failure this frees the items and answers the null `next`, so def_tail stays where it
        // was.
        StatusDef* def = new_status_def(min, max, first, nullptr);
        if (def) {
            *def_tail = def;
            def_tail = &def->next;
        }
    }
    select_items();
}

StatusLine::~StatusLine()
{
    dispose_status_defs(defs);
}

void StatusLine::store(Stream& s) const
{
    View::store(s);
    uint16_t def_count = 0;
    for (const StatusDef* d = defs; d; d = d->next)
        ++def_count;
    s.write16(def_count);
    for (const StatusDef* d = defs; d; d = d->next) {
        s.write16(d->min);
        s.write16(d->max);
        uint16_t item_count = 0;
        for (const StatusItem* i = d->items; i; i = i->next)
            ++item_count;
        s.write16(item_count);
        for (const StatusItem* i = d->items; i; i = i->next) {
            s.write_str(i->text);
            s.write16(i->key_code);
            s.write16(i->command);
        }
    }
}

Palette StatusLine::palette()
{
    return Palette(STATUS_PALETTE);
}

std::string StatusLine::hint(uint16_t)
{
    return {};
}

void StatusLine::select_items()
{
    items = nullptr;
    // The first match wins, so a narrow range must come before a wide one: with 100..200 ahead of
    // 0..65535, context 150 takes the first and 50 the second. With no match the line has no
    // entries.
    for (const StatusDef* d = defs; d; d = d->next) {
        if (d->min <= help_ctx && help_ctx <= d->max) {
            items = d->items;
            return;
        }
    }
}

void StatusLine::update()
{
    View* top = top_view();
    uint16_t context = top ? top->help_context() : 0;
    if (context != help_ctx) {
        help_ctx = context;
        select_items();
        refresh();
    }
}

void StatusLine::draw()
{
    draw_selected(nullptr);
}

void StatusLine::draw_selected(const StatusItem* selected)
{
    int width = std::min<int>(size.x, MAX_VIEW_WIDTH);
    auto normal = static_cast<uint8_t>(map_color(STATUS_COLORS_NORMAL));
    DrawBuffer b;
    fill_cells(b, 0, ' ', normal, width);
    int i = 0;
    for (const StatusItem* item = items; item; item = item->next) {
        if (!item->text)
            continue;
        int length = marked_text_length(item->text->text());
        if (i + length < width) {
            bool pressed = item == selected;
            // A disabled entry also shows as pressed, in colours of its own, though track_mouse
            // posts nothing for it.
            uint16_t pair = is_command_enabled(item->command)
                                ? (pressed ? STATUS_COLORS_PRESSED : STATUS_COLORS_NORMAL)
                                : (pressed ? STATUS_COLORS_PRESSED_DISABLED : STATUS_COLORS_DISABLED);
            uint16_t colors = map_color(pair);
            fill_cells(b, i, ' ', static_cast<uint8_t>(colors), 1);
            move_marked_text_to_cells(b, i + 1, item->text->text(), colors);
            fill_cells(b, i + length + 1, ' ', static_cast<uint8_t>(colors), 1);
        }
        // An entry that does not fit still takes its place.
        i += length + 2;
    }
    // Leaves room for the separator, a blank and at least one character: at width 80 and i = 77
    // the separator goes to 77 and the hint is cut to one cell at 79.
    if (i < width - 2) {
        std::string s = hint(help_ctx);
        if (!s.empty()) {
            fill_cells(b, i, HINT_SEPARATOR, normal, 1);
            i += 2;
            if (static_cast<int>(s.size()) > width - i)
                s.resize(static_cast<size_t>(width - i));
            move_text_to_cells(b, i, s, normal);
        }
    }
    write_row(0, 0, width, 1, b);
}

StatusItem* StatusLine::item_at(Point local) const
{
    if (local.y != 0)
        return nullptr;
    // Entries without a text take no cells, as in draw_selected. With spans of 9 and 8, x from 0
    // to 8 hits the first entry and 9 to 16 the second.
    int i = 0;
    for (StatusItem* item = items; item; item = item->next) {
        if (!item->text)
            continue;
        int span = span_of(item);
        if (local.x >= i && local.x < i + span)
            return item;
        i += span;
    }
    return nullptr;
}

void StatusLine::track_mouse(Event& event)
{
    const StatusItem* pressed = nullptr;
    do {
        const StatusItem* under = item_at(to_local(event.mouse.where));
        if (under != pressed) {
            pressed = under;
            draw_selected(pressed);
        }
    } while (wait_mouse_event(event, EVT_MOUSE_MOVE));
    // The entry under the mouse where the button came up decides.
    const StatusItem* released = item_at(to_local(event.mouse.where));
    if (released && is_command_enabled(released->command)) {
        event.what = EVT_COMMAND;
        event.message.command = released->command;
        event.message.info = nullptr;
        put_event(event);
    }
}

void StatusLine::handle_event(Event& event)
{
    View::handle_event(event);
    switch (event.what) {
    case EVT_MOUSE_DOWN:
        track_mouse(event);
        consume_event(event);
        // Drawn again with no entry pressed.
        refresh();
        break;
    case EVT_KEY_DOWN:
        // Entries without a text answer their keys too. One whose command is disabled is passed
        // over, so a later entry with the same key can still match.
        for (const StatusItem* item = items; item; item = item->next) {
            if (item->key_code == event.key.key_code && is_command_enabled(item->command)) {
                // Turned into the command in place: the event goes on.
                event.what = EVT_COMMAND;
                event.message.command = item->command;
                event.message.info = nullptr;
                return;
            }
        }
        break;
    case EVT_BROADCAST:
        // The colours of the entries depend on which commands are enabled.
        if (event.message.command == CMD_COMMAND_SET_CHANGED)
            refresh();
        break;
    default:
        break;
    }
}

} // namespace corvane
