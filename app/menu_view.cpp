/*
 * Runs a menu as a chain of nested modal loops, one for each open view, linked through
 * parent_menu. handle_event either starts a run or posts a hot-key command straight away; run_menu
 * hands the starting event to execute, which moves `current` and calls open_submenu for an item
 * whose command is 0. A box that an event closes puts the event back, so the menu behind reads it
 * next. A chosen command travels out as the return value of each loop until run_menu posts it. The
 * top menu holds press_in_run_ for the whole chain.
 */
#include "app/menu_view.h"

#include "app/menu_popup.h"
#include "core/event_manager.h"
#include "core/keys.h"
#include "core/upper_case.h"
#include "objects/stream.h"
#include "views/view_group.h"

namespace corvane {

namespace {

// Entries 2-7 of the application palette: normal, disabled and hot-key
// text, then the same three for the highlighted item.
constexpr uint8_t MENU_PALETTE[] = {6, 2, 3, 4, 5, 6, 7};

// Searches depth first, so the first match in menu order wins. A null name marks a separator, and
// command 0 an item that opens a submenu. An item without a key (0) never matches, not even key
// code 0.
MenuItem* find_by_key_in(MenuItem* item, uint16_t key_code)
{
    for (; item; item = item->next) {
        if (!item->name)
            continue;
        if (item->command == 0) {
            if (MenuItem* found = find_by_key_in(item->submenu ? item->submenu->items : nullptr, key_code))
                return found;
        } else if (!item->disabled && item->key_code != 0 && item->key_code == key_code) {
            return item;
        }
    }
    return nullptr;
}

bool update_flags_in(MenuItem* item)
{
    bool changed = false;
    for (; item; item = item->next) {
        if (!item->name)
            continue;
        if (item->command == 0) {
            // The recursive call stands first so that || cannot skip it; otherwise, after one
            // change, later submenus would keep their old flags.
            changed = update_flags_in(item->submenu ? item->submenu->items : nullptr) || changed;
            continue;
        }
        bool disabled = !View::is_command_enabled(item->command);
        changed = changed || disabled != item->disabled;
        item->disabled = disabled;
    }
    return changed;
}

void make_command(Event& event, uint16_t command)
{
    event.what = EVT_COMMAND;
    event.message.command = command;
    event.message.info = nullptr;
}

} // namespace

MenuView::MenuView(const Rect& bounds, Menu* menu_, MenuView* parent) : View(bounds), parent_menu(parent), menu(menu_)
{
    event_mask |= EVT_BROADCAST;
}

MenuView::MenuView(Stream& s) : View(s)
{
    menu = read_menu(s);
}

void MenuView::store(Stream& s) const
{
    View::store(s);
    write_menu(s, menu);
}

Palette MenuView::palette()
{
    return Palette(MENU_PALETTE);
}

Rect MenuView::item_rect(const MenuItem*)
{
    return Rect();
}

MenuView* MenuView::make_submenu_view(const Rect& bounds, Menu* submenu, MenuView* parent)
{
    return new MenuPopup(bounds, submenu, parent);
}

uint16_t MenuView::item_colors(const MenuItem* item)
{
    bool selected = item == current;
    if (item->disabled)
        return map_color(selected ? MENU_COLORS_SELECTED_DISABLED : MENU_COLORS_DISABLED);
    return map_color(selected ? MENU_COLORS_SELECTED : MENU_COLORS_NORMAL);
}

// ---- looking items up ------------------------------------------------------

MenuItem* MenuView::find_item_by_letter(char ch)
{
    ch = upper_case(ch);
    if (ch == 0 || !menu)
        return nullptr;
    for (MenuItem* item = menu->items; item; item = item->next)
        if (item->name && !item->disabled && hot_letter(item->name) == ch)
            return item;
    return nullptr;
}

MenuItem* MenuView::find_item_by_key(uint16_t key_code)
{
    return menu ? find_by_key_in(menu->items, key_code) : nullptr;
}

bool MenuView::update_disabled_flags()
{
    return menu && update_flags_in(menu->items);
}

uint16_t MenuView::help_context()
{
    // The innermost highlighted item with a context of its own wins: an item with help_ctx 0 in a
    // box below a bar entry with 12 answers 12.
    for (MenuView* v = this; v; v = v->parent_menu)
        if (v->current && v->current->name && v->current->help_ctx != 0)
            return v->current->help_ctx;
    return 0;
}

// ---- outside the loop ------------------------------------------------------

void MenuView::handle_event(Event& event)
{
    if (!menu)
        return;
    switch (event.what) {
    case EVT_MOUSE_DOWN:
        run_menu(event);
        break;
    case EVT_KEY_DOWN:
        // run_menu puts this key back, and key_action reads it again, finds the same letter and
        // opens the item.
        if (find_item_by_letter(alt_key_char(event.key.key_code))) {
            run_menu(event);
        } else if (MenuItem* item = find_item_by_key(event.key.key_code);
                   item && is_command_enabled(item->command)) {
            make_command(event, item->command);
            put_event(event);
            consume_event(event);
        }
        break;
    case EVT_COMMAND:
        if (event.message.command == CMD_MENU)
            run_menu(event);
        break;
    case EVT_BROADCAST:
        if (event.message.command == CMD_COMMAND_SET_CHANGED && update_disabled_flags())
            refresh();
        break;
    default:
        break;
    }
}

void MenuView::run_menu(Event& event)
{
    // A view of the loop's own (a box that is open) never starts another.
    if (!owner || current)
        return;
    // The loop reads the event that started it as its first.
    put_event(event);
    uint16_t command = owner->exec_view(this);
    event.message.command = command;
    // The loop can also end with a disabled command in hand, chosen earlier and then left with
    // Esc, so the command set is asked again.
    if (command != 0 && is_command_enabled(command)) {
        make_command(event, command);
        put_event(event);
    }
    consume_event(event);
}

// ---- the menu loop ---------------------------------------------------------

uint16_t MenuView::execute()
{
    // While set, a highlighted entry opens its submenu without a further key. Take Right in a box:
    // the box returns and puts the key back, the bar steps to the next entry, and this flag opens
    // that one in the same pass.
    bool auto_select = false;
    uint16_t result = 0;
    const MenuItem* last_drawn = nullptr;
    Action action = Action::NOTHING;
    Event e;
    MenuView* top = top_menu();
    // Cleared by the top menu alone, as a box can open in the middle of a press that is still
    // held.
    if (top == this)
        top->press_in_run_ = false;
    current = menu ? menu->default_item : nullptr;
    do {
        action = Action::NOTHING;
        get_event(e);
        switch (e.what) {
        case EVT_MOUSE_DOWN:
            top->press_in_run_ = true;
            // A press on the bar entry that opened this box counts as the box's own and keeps it
            // open; any other press outside ends the loop.
            if (contains_mouse(e.mouse.where) || mouse_in_parent_entry(e.mouse.where)) {
                track_mouse(e.mouse.where);
                if (size.y == 1)
                    auto_select = true;
            } else {
                action = Action::RETURN;
            }
            break;
        case EVT_MOUSE_UP:
            if (!top->press_in_run_)
                break;
            top->press_in_run_ = false;
            track_mouse(e.mouse.where);
            // The second half of a plain click on the bar: the box stays open with its default
            // item highlighted.
            if (mouse_in_parent_entry(e.mouse.where))
                current = menu ? menu->default_item : nullptr;
            else if (current && current->name)
                action = Action::SELECT;
            else
                action = Action::RETURN;
            break;
        case EVT_MOUSE_MOVE:
            if (e.mouse.buttons != 0 && top->press_in_run_) {
                track_mouse(e.mouse.where);
                // Dragging off the menus altogether leaves the box open. A drag from the box to
                // another bar entry ends it: the move is put back, and the bar highlights that
                // entry and can open its box.
                if (!contains_mouse(e.mouse.where) && !mouse_in_parent_entry(e.mouse.where) &&
                    mouse_in_parent_menus(e.mouse.where))
                    action = Action::RETURN;
            }
            break;
        case EVT_KEY_DOWN:
            action = key_action(e, auto_select, result);
            break;
        case EVT_COMMAND:
            // In a box this command returns and is put back, level by level, until the bar goes on
            // alone with no box open.
            if (e.message.command == CMD_MENU) {
                auto_select = false;
                if (parent_menu)
                    action = Action::RETURN;
            } else {
                action = Action::RETURN;
            }
            break;
        default:
            break;
        }

        if (current != last_drawn) {
            last_drawn = current;
            refresh();
        }

        // auto_select opens submenus only; a plain command becomes the result on SELECT, so moving
        // over it does not run it.
        if ((action == Action::SELECT || (action == Action::NOTHING && auto_select)) && current && current->name) {
            if (current->command == 0)
                result = open_submenu(e);
            else if (action == Action::SELECT)
                result = current->command;
        }

        // A disabled command can be highlighted and chosen; the loop goes on.
        if (result != 0 && is_command_enabled(result)) {
            action = Action::RETURN;
            // Leaves nothing to put back below, or the menu behind would act on the same key or
            // click again.
            consume_event(e);
        }
    } while (action != Action::RETURN);

    // A click outside a box reaches the menu behind it, which may open
    // another box; a click outside the bar ends there.
    if (e.what != EVT_NOTHING && (parent_menu || e.what == EVT_COMMAND)) {
        // The menu behind this one still has to see the release.
        if (e.what == EVT_MOUSE_UP)
            top->press_in_run_ = true;
        put_event(e);
    }
    if (current) {
        // Remembered so that the menu reopens on this item. Clearing `current` next lets run_menu
        // start again, as it refuses while an item is highlighted.
        menu->default_item = current;
        current = nullptr;
        refresh();
    }
    return result;
}

MenuView::Action MenuView::key_action(Event& e, bool& auto_select, uint16_t& result)
{
    bool is_bar = parent_menu == nullptr;
    uint16_t key_code = e.key.key_code;
    switch (ctrl_key_to_arrow(key_code)) {
    case KEY_UP:
    case KEY_DOWN:
        if (!is_bar) {
            if (ctrl_key_to_arrow(key_code) == KEY_UP)
                prev_item();
            else
                next_item();
        } else if (key_code == KEY_DOWN) {
            // The action stays NOTHING, yet this flag makes execute open the highlighted entry in
            // the same pass.
            auto_select = true;
        }
        return Action::NOTHING;
    case KEY_LEFT:
    case KEY_RIGHT:
        if (!is_bar)
            return Action::RETURN;
        if (ctrl_key_to_arrow(key_code) == KEY_LEFT)
            prev_item();
        else
            next_item();
        return Action::NOTHING;
    case KEY_HOME:
    case KEY_END:
        if (!is_bar && menu) {
            current = menu->items;
            if (key_code == KEY_END)
                prev_item();
        }
        return Action::NOTHING;
    case KEY_ENTER:
        if (is_bar)
            auto_select = true;
        return Action::SELECT;
    case KEY_ESC:
        // Esc in a box straight below the bar ends the bar's loop as well;
        // deeper down it closes only the box it was pressed in.
        if (!parent_menu || parent_menu->parent_menu)
            consume_event(e);
        return Action::RETURN;
    default:
        break;
    }

    // An Alt letter names an entry of the top menu, a plain letter an item of this view.
    MenuView* target = this;
    char ch = alt_key_char(key_code);
    if (ch == 0)
        ch = static_cast<char>(e.key.char_code());
    else
        target = top_menu();
    MenuItem* item = target->find_item_by_letter(ch);
    if (!item) {
        MenuItem* hot = top_menu()->find_item_by_key(key_code);
        if (hot && is_command_enabled(hot->command)) {
            result = hot->command;
            return Action::RETURN;
        }
        return Action::NOTHING;
    }
    if (target == this) {
        if (is_bar)
            auto_select = true;
        current = item;
        return Action::SELECT;
    }
    // The Alt letter of the bar entry whose box is already open changes nothing here. For another
    // entry the box closes and the key is put back for the bar; a deeper box closes in either
    // case.
    if (parent_menu == target && target->current == item)
        return Action::NOTHING;
    return Action::RETURN;
}

uint16_t MenuView::open_submenu(Event& e)
{
    if (!owner || !current->submenu)
        return 0;
    // The box that opens sees the press or the move first.
    if (e.what & (EVT_MOUSE_DOWN | EVT_MOUSE_MOVE))
        put_event(e);
    Rect r = item_rect(current);
    // Converts to the owner's coordinates: an entry at (5,0)-(11,1) of a bar at (0,0) in an 80x25
    // owner gives (5,1)-(80,25), and the shift for the bar then moves the left edge to 4.
    Rect bounds(r.a.x + origin.x, r.b.y + origin.y, owner->size.x, owner->size.y);
    if (!parent_menu)
        bounds.a.x = static_cast<int16_t>(bounds.a.x - 1);
    // Asked of the top menu, so one override there decides the kind of box at every depth.
    MenuView* box = top_menu()->make_submenu_view(bounds, current->submenu, this);
    if (!box)
        return 0;
    uint16_t result = owner->exec_view(box);
    box->destroy();
    return result;
}

// ---- mouse and item steps --------------------------------------------------

void MenuView::track_mouse(Point where)
{
    Point p = to_local(where);
    current = nullptr;
    if (!menu)
        return;
    for (MenuItem* item = menu->items; item; item = item->next) {
        if (item_rect(item).contains(p)) {
            current = item;
            return;
        }
    }
}

bool MenuView::mouse_in_parent_entry(Point where) const
{
    MenuView* p = parent_menu;
    // Only the one-row bar qualifies as parent. Its `current` is the entry that opened this box,
    // since the bar's loop waits in open_submenu meanwhile.
    return p && p->size.y == 1 && p->current && p->item_rect(p->current).contains(p->to_local(where));
}

bool MenuView::mouse_in_parent_menus(Point where) const
{
    for (const MenuView* p = parent_menu; p; p = p->parent_menu)
        if (p->contains_mouse(where))
            return true;
    return false;
}

MenuView* MenuView::top_menu()
{
    MenuView* v = this;
    while (v->parent_menu)
        v = v->parent_menu;
    return v;
}

// Both steps give up after one round, so a menu of separators alone
// cannot keep them going.
void MenuView::next_item()
{
    if (!menu || !menu->items)
        return;
    for (const MenuItem* p = menu->items; p; p = p->next) {
        current = (current && current->next) ? current->next : menu->items;
        if (current->name)
            return;
    }
}

void MenuView::prev_item()
{
    if (!menu || !menu->items)
        return;
    for (const MenuItem* p = menu->items; p; p = p->next) {
        // The item whose successor is the current one; for the first item
        // that is the last.
        MenuItem* before = menu->items;
        // The list links forwards only, so each step back walks from the start. With A, a
        // separator and B, going back from B reaches the separator in the first round and A in the
        // second.
        if (!current || current == menu->items) {
            while (before->next)
                before = before->next;
        } else {
            while (before->next && before->next != current)
                before = before->next;
        }
        current = before;
        if (current->name)
            return;
    }
}

} // namespace corvane
