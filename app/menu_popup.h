// A drop-down menu box: a framed, shadowed list of items sized to its
// widest line, made for one opening of a submenu and destroyed after it.
#pragma once

#include <cstdint>

#include "app/menu_view.h"

namespace corvane {

inline constexpr uint16_t TYPE_ID_MENU_POPUP = 41;

class MenuPopup : public MenuView {
public:
    // Takes the size its menu needs, placed within `bounds`: from their
    // top-left corner, or shifted left and up to end at their far edges.
    MenuPopup(const Rect& bounds, Menu* menu, MenuView* parent);
    // A box read from a stream owns the tree it read, as nobody else does.
    explicit MenuPopup(Stream& s);

    void draw() override;
    Rect item_rect(const MenuItem* item) override;

    void store(Stream& s) const { MenuView::store(s); }

    // The size the box needs for `menu`.
    static Point size_for(const Menu* menu);

protected:
    ~MenuPopup() override;

private:
    bool owns_menu_ = false;
};

} // namespace corvane
