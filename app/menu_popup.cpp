/*
 * Shows one menu as a framed box with a row for each item. A box built over a menu takes its size
 * from size_for, while one loaded from a stream keeps its stored size, so drawing copes with too
 * few or too many rows. The column sums in size_for, draw and item_rect depend on each other and
 * must change together.
 */
#include "app/menu_popup.h"

#include <algorithm>
#include <string_view>

#include "core/fills.h"

namespace corvane {

namespace {

// Five characters per line kind: two on the left, the fill, two on the right.
constexpr std::string_view POPUP_FRAME =
    " \xDA\xC4\xBF "
    " \xC0\xC4\xD9 "
    " \xB3 \xB3 "
    " \xC3\xC4\xB4 ";
// Offsets of each line kind's first character in POPUP_FRAME; frame_line adds 0 to 4, so 19 is the
// last index used.
constexpr int FRAME_TOP = 0;
constexpr int FRAME_BOTTOM = 5;
constexpr int FRAME_ITEM = 10;
constexpr int FRAME_SEPARATOR = 15;

constexpr int POPUP_MIN_WIDTH = 10;
constexpr uint8_t SUBMENU_MARK = 0x10;

uint8_t frame_char(int index)
{
    return static_cast<uint8_t>(POPUP_FRAME[static_cast<size_t>(index)]);
}

} // namespace

MenuPopup::MenuPopup(const Rect& bounds, Menu* menu_, MenuView* parent) : MenuView(bounds, menu_, parent)
{
    Point need = size_for(menu_);
    Rect r = bounds;
    // With b.x = 80 and a need of 14, a box at 10 spans 10 to 24; one at 70 would pass the edge,
    // so it ends at 80 and starts at 66. Rows follow the same rule.
    if (r.a.x + need.x < r.b.x)
        r.b.x = static_cast<int16_t>(r.a.x + need.x);
    else
        r.a.x = static_cast<int16_t>(r.b.x - need.x);
    if (r.a.y + need.y < r.b.y)
        r.b.y = static_cast<int16_t>(r.a.y + need.y);
    else
        r.a.y = static_cast<int16_t>(r.b.y - need.y);
    set_bounds(r);
    state |= STATE_SHADOW;
    options |= OPT_PRE_PROCESS;
}

// The loaded menu belongs to this box, so the flag has the destructor free it.
MenuPopup::MenuPopup(Stream& s) : MenuView(s), owns_menu_(true) {}

MenuPopup::~MenuPopup()
{
    if (owns_menu_)
        dispose_menu(menu);
}

Point MenuPopup::size_for(const Menu* menu)
{
    int w = POPUP_MIN_WIDTH;
    int h = 2;
    for (const MenuItem* item = menu ? menu->items : nullptr; item; item = item->next) {
        ++h;
        if (!item->name)
            continue;
        // Six cells cover the frame and a blank on either side of the text. A name of 4 with a key
        // hint of 2 needs 4 + 6 + 2 + 2 = 14: draw puts the name at columns 3 to 6 and the hint at
        // 9 and 10.
        int need = marked_text_length(item->name->text()) + 6;
        if (item->command == 0)
            need += 3;
        else if (item->param)
            need += marked_text_length(item->param->text()) + 2;
        w = std::max(w, need);
    }
    return Point{static_cast<int16_t>(w), static_cast<int16_t>(h)};
}

void MenuPopup::draw()
{
    int width = std::min<int>(size.x, MAX_VIEW_WIDTH);
    auto normal = static_cast<uint8_t>(map_color(MENU_COLORS_NORMAL));
    DrawBuffer b;
    // Refills the whole width, so the shared buffer keeps nothing of the previous row; only the
    // middle takes the item's colour.
    auto frame_line = [&](int kind, uint8_t color) {
        fill_cells(b, 0, frame_char(kind), normal, 1);
        fill_cells(b, 1, frame_char(kind + 1), normal, 1);
        fill_cells(b, 2, frame_char(kind + 2), color, width - 4);
        fill_cells(b, width - 2, frame_char(kind + 3), normal, 1);
        fill_cells(b, width - 1, frame_char(kind + 4), normal, 1);
    };

    frame_line(FRAME_TOP, normal);
    write_row(0, 0, width, 1, b);
    int y = 1;
    for (const MenuItem* item = menu ? menu->items : nullptr; item && y < size.y - 1; item = item->next, ++y) {
        if (!item->name) {
            frame_line(FRAME_SEPARATOR, normal);
        } else {
            uint16_t colors = item_colors(item);
            auto text = static_cast<uint8_t>(colors);
            frame_line(FRAME_ITEM, text);
            move_marked_text_to_cells(b, 3, item->name->text(), colors);
            if (item->command == 0) {
                fill_cells(b, width - 4, SUBMENU_MARK, text, 1);
            } else if (item->param) {
                std::string_view param = item->param->text();
                move_text_to_cells(b, width - 3 - static_cast<int>(param.size()), param, text);
            }
        }
        write_row(0, y, width, 1, b);
    }
    // Rows a stored size gives beyond the items stay empty item lines.
    for (frame_line(FRAME_ITEM, normal); y < size.y - 1; ++y)
        write_row(0, y, width, 1, b);
    // In a box one row high the bottom border would overwrite the top one.
    if (size.y > 1) {
        frame_line(FRAME_BOTTOM, normal);
        write_row(0, size.y - 1, width, 1, b);
    }
}

Rect MenuPopup::item_rect(const MenuItem* item)
{
    // Row 0 is the top border; separators count as rows here, unlike in the bar.
    int k = 1;
    for (const MenuItem* p = menu ? menu->items : nullptr; p; p = p->next, ++k)
        if (p == item)
            return Rect(2, k, size.x - 2, k + 1);
    return Rect();
}

} // namespace corvane
