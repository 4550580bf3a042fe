// The desktop: the group between the menu bar and the status line where
// windows live, over a backdrop. It cycles the windows (next, previous) and
// arranges the tileable ones in tiles or in a cascade.
#pragma once

#include <cstdint>

#include "views/view_group.h"

namespace corvane {

class Backdrop;

inline constexpr uint16_t TYPE_ID_DESKTOP = 31;

class Desktop : public ViewGroup {
public:
    // Makes the backdrop with `make_backdrop` and inserts it, so it is the
    // backmost subview from the start. C++ resolves that call to this
    // class's own `make_backdrop`, as it does every call made while an
    // object is being built.
    explicit Desktop(const Rect& bounds);
    // Load constructor: exactly a group's; `backdrop` stays absent.
    explicit Desktop(Stream& s);

    void handle_event(Event& event) override;
    // 19: `backdrop` = a new backdrop over the extent.
    virtual void make_backdrop();
    // 20: the windows cannot be made small enough for the rectangle.
    virtual void tiling_failed();

    // Arrange the visible tileable subviews over `r`, in desktop
    // coordinates; the frontmost gets the last place.
    void cascade(const Rect& r);
    void tile(const Rect& r);

    void store(Stream& s) const { ViewGroup::store(s); }

    Backdrop* backdrop = nullptr;  // non-owning: the backdrop is a subview; cleared when it leaves

protected:
    ~Desktop() override = default;
};

// A view that tile and cascade arrange.
bool is_tileable(const View* v);

} // namespace corvane
