/*
 * A line of text that changes colour on each double click: handle_event flips the clicked flag and
 * asks for a redraw, and draw picks the palette entry from that flag.
 */
#include "demo/click_tester.h"

#include <algorithm>

#include "core/fills.h"

namespace codemo {

using namespace corvane;

namespace {

constexpr uint8_t CLICK_TESTER_PALETTE[] = {2, 7, 8};
constexpr uint16_t COLOR_NORMAL = 1;
constexpr uint16_t COLOR_CLICKED = 2;

} // namespace

ClickTester::ClickTester(const Rect& bounds, std::string_view text) : FixedText(bounds, text) {}

Palette ClickTester::palette()
{
    return Palette(CLICK_TESTER_PALETTE);
}

void ClickTester::draw()
{
    const int width = std::min<int>(size.x, MAX_VIEW_WIDTH);
    if (width <= 0)
        return;
    const auto color = static_cast<uint8_t>(map_color(clicked ? COLOR_CLICKED : COLOR_NORMAL));
    DrawBuffer b;
    // The whole width is filled first, so cells beyond the text carry the colour too.
    fill_cells(b, 0, ' ', color, width);
    move_text_to_cells(b, 0, text_of(text), color);
    write_row(0, 0, width, 1, b);
}

void ClickTester::handle_event(Event& event)
{
    FixedText::handle_event(event);
    if (event.what != EVT_MOUSE_DOWN)
        return;
    // A single press is taken too, so that it reaches nothing behind the line.
    const bool double_click = event.mouse.double_click;
    // The double-click flag is read before this, because consuming changes the event.
    consume_event(event);
    if (double_click) {
        clicked = !clicked;
        refresh();
    }
}

} // namespace codemo
