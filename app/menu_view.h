// The view side shared by the menu bar and the drop-down boxes: finding
// items by letter and by hot key, keeping the disabled flags in step with
// the command set, and the modal menu loop that every opened menu runs.
#pragma once

#include <cstdint>

#include "app/menu.h"
#include "views/view.h"

namespace corvane {

class MenuView : public View {
public:
    MenuView(const Rect& bounds, Menu* menu, MenuView* parent);
    // Load constructor: the view's fields, then the menu tree. Only the
    // kinds that own their tree know to free it.
    explicit MenuView(Stream& s);

    uint16_t execute() override;
    uint16_t help_context() override;
    Palette palette() override;
    void handle_event(Event& event) override;
    // 18: where `item` lies in this view; empty for an item it does not show.
    virtual Rect item_rect(const MenuItem* item);
    // 19: the drop-down box that shows `submenu` below an item of `parent`.
    virtual MenuView* make_submenu_view(const Rect& bounds, Menu* submenu, MenuView* parent);

    // The view's fields, then the tree.
    void store(Stream& s) const;

    MenuItem* find_item_by_letter(char ch);
    MenuItem* find_item_by_key(uint16_t key_code);
    // Whether any item's flag changed.
    bool update_disabled_flags();

    MenuView* parent_menu = nullptr;
    Menu* menu = nullptr;
    MenuItem* current = nullptr;

protected:
    ~MenuView() override = default;

    // The attribute pair (text low, hot letter high) an item is drawn in.
    uint16_t item_colors(const MenuItem* item);

private:
    enum class Action { NOTHING, SELECT, RETURN };

    // Runs the menu modally in its owner, starting with `event`, and posts
    // the command chosen.
    void run_menu(Event& event);
    void track_mouse(Point where);
    bool mouse_in_parent_entry(Point where) const;
    bool mouse_in_parent_menus(Point where) const;
    MenuView* top_menu();
    void next_item();
    void prev_item();
    Action key_action(Event& event, bool& auto_select, uint16_t& result);
    uint16_t open_submenu(Event& event);

    // Kept by the top menu of a run: a press of the mouse reached the run
    // and has not been released yet. Releases and drags of a press that
    // the run never saw (one the program filtered out, or one made before
    // the menu opened by keyboard) neither choose nor close anything.
    bool press_in_run_ = false;
};

} // namespace corvane
