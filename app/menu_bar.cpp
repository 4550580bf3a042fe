/*
 * Lays the named items of a menu out in one row and owns the tree behind them. Drawing and
 * item_rect walk the item chain separately but with the same steps. A change to the spacing in one
 * must be made in the other, or the rectangles stop matching the drawn entries.
 */
#include "app/menu_bar.h"

#include <algorithm>

#include "core/fills.h"

namespace corvane {

MenuBar::MenuBar(const Rect& bounds, Menu* menu_) : MenuView(bounds, menu_, nullptr)
{
    grow_mode = GROW_HI_X;
    options |= OPT_PRE_PROCESS;
}

MenuBar::MenuBar(Stream& s) : MenuView(s) {}

MenuBar::~MenuBar()
{
    // Nested menus are freed too, so a popup built over one must not be used afterwards.
    dispose_menu(menu);
}

void MenuBar::draw()
{
    DrawBuffer b;
    int width = std::min<int>(size.x, MAX_VIEW_WIDTH);
    auto normal = static_cast<uint8_t>(map_color(MENU_COLORS_NORMAL));
    fill_cells(b, 0, ' ', normal, width);
    int x = 1;
    for (const MenuItem* item = menu ? menu->items : nullptr; item; item = item->next) {
        if (!item->name)
            continue;
        int length = marked_text_length(item->name->text());
        if (x + length < width) {
            uint16_t colors = item_colors(item);
            fill_cells(b, x, ' ', static_cast<uint8_t>(colors), 1);
            move_marked_text_to_cells(b, x + 1, item->name->text(), colors);
            fill_cells(b, x + length + 1, ' ', static_cast<uint8_t>(colors), 1);
        }
        // An entry that does not fit still takes its place, so the ones
        // after it keep theirs.
        x += length + 2;
    }
    write_row(0, 0, width, 1, b);
}

Rect MenuBar::item_rect(const MenuItem* item)
{
    int x = 1;
    for (const MenuItem* p = menu ? menu->items : nullptr; p; p = p->next) {
        // Separators take no columns here, so asking for one ends in the default Rect.
        if (!p->name)
            continue;
        int length = marked_text_length(p->name->text());
        if (p == item)
            return Rect(x, 0, x + length + 2, 1);
        // Names of 4 and 6 cells start their entries at 1 and 7, and a third entry starts at 15.
        x += length + 2;
    }
    return Rect();
}

} // namespace corvane
