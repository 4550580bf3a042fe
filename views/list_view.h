// Items 0 to range - 1 shown as texts in one or more columns that fill top
// to bottom, then left to right. One item has the focus; keys and the mouse
// move it (dragging outside the view scrolls), Space or a double click
// chooses it. The texts come from derived classes through `item_text`.
#pragma once

#include <cstdint>
#include <string>

#include "views/view.h"

namespace corvane {

class ScrollBar;

inline constexpr uint16_t TYPE_ID_LIST_VIEW = 5;

// Auto-repeat events that pass while the pointer is outside a list before
// the focus moves one more step.
inline constexpr int LIST_AUTO_SCROLL_EVENTS = 4;

class ListView : public View {
public:
    // The bars are siblings in the same owner, or absent: the vertical one
    // follows the focus, the horizontal one shifts the texts. Fewer than
    // one column counts as one.
    ListView(const Rect& bounds, int num_cols, ScrollBar* h_bar, ScrollBar* v_bar);
    explicit ListView(Stream& s);

    void change_bounds(const Rect& bounds) override;
    void draw() override;
    Palette palette() override;
    void handle_event(Event& event) override;
    // The bars show while the list is active; the focus shows only while
    // it is also selected.
    void set_state(uint16_t flags, bool enable) override;
    // 18: the item gets the focus and is scrolled into sight; no redraw.
    virtual void move_focus(int item);
    // 19: the text of an item, at most `max_length` characters are used.
    // A plain list has no items of its own to name and answers nothing.
    virtual std::string item_text(int item, int max_length);
    // 20: whether the item is drawn as selected; the base: the focused one.
    virtual bool is_item_selected(int item);
    // 21: broadcast CMD_LIST_ITEM_CHOSEN to the owner, the list as info.
    virtual void choose_item(int item);
    // 22: move_focus with the item brought into 0 to range - 1; nothing
    // happens in an empty list.
    virtual void move_focus_clamped(int item);

    void store(Stream& s) const;

    // The number of items; the vertical bar's range follows.
    void set_range(int n);
    // A bar that leaves the group is no longer followed, shown or hidden.
    void drop_bar(const View* bar);

    ScrollBar* h_bar = nullptr;  // non-owning: a sibling
    ScrollBar* v_bar = nullptr;  // non-owning: a sibling
    int16_t num_cols = 1;
    int16_t top_item = 0;
    int16_t focused = 0;
    int16_t range = 0;

protected:
    ~ListView() override = default;

private:
    // Rows of a column and the cells of one, each at least 1.
    int rows() const;
    int column_width() const;
    int item_at(Point local) const;
    void track_mouse(Event& event);
    void handle_key(Event& event);
    void handle_broadcast(const Event& event);
};

} // namespace corvane
