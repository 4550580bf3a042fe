// A window onto content larger than the view: the content offset shown at
// the top-left cell (`delta`) and the content size (`limit`) kept in step
// with a horizontal and a vertical scroll bar, redraws postponed while
// several changes are made together. Derived views draw the content.
#pragma once

#include <cstdint>

#include "views/view.h"

namespace corvane {

class ScrollBar;

inline constexpr uint16_t TYPE_ID_SCROLL_VIEW = 4;

class ScrollView : public View {
public:
    // The bars are siblings in the same owner, or absent.
    ScrollView(const Rect& bounds, ScrollBar* h_bar, ScrollBar* v_bar);
    explicit ScrollView(Stream& s);

    void change_bounds(const Rect& bounds) override;
    Palette palette() override;
    void handle_event(Event& event) override;
    // The bars show only while the view is both active and selected.
    void set_state(uint16_t flags, bool enable) override;
    // 18: take `delta` from the bars' values; the cursor stays on the same
    // content cell.
    virtual void follow_bars();

    void store(Stream& s) const;

    // Moves the bars, and through them the view, with one redraw.
    void scroll_to(int x, int y);
    // The content size; the bars' ranges and page steps follow it.
    void set_limit(int x, int y);
    // The postponed redraw, once nothing holds the lock.
    void check_draw();
    // A bar that leaves the group is no longer followed, shown or hidden.
    void drop_bar(const View* bar);

    ScrollBar* h_bar = nullptr;  // non-owning: a sibling
    ScrollBar* v_bar = nullptr;  // non-owning: a sibling
    Point delta;
    Point limit;
    uint8_t draw_lock = 0;
    bool draw_pending = false;

protected:
    ~ScrollView() override = default;
};

} // namespace corvane
