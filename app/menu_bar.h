// The menu bar: the one-line menu across the top of the application. It
// sees keys before the focused view, so its Alt letters and hot keys work
// from anywhere, and it owns the whole menu tree.
#pragma once

#include <cstdint>

#include "app/menu_view.h"

namespace corvane {

inline constexpr uint16_t TYPE_ID_MENU_BAR = 40;

class MenuBar : public MenuView {
public:
    // The bar takes over `menu` and its whole tree.
    MenuBar(const Rect& bounds, Menu* menu);
    explicit MenuBar(Stream& s);

    void draw() override;
    Rect item_rect(const MenuItem* item) override;

    void store(Stream& s) const { MenuView::store(s); }

protected:
    ~MenuBar() override;
};

} // namespace corvane
