// Letting go of a dragged indicator where it stands for the value the bar
// already has: the indicator goes back to that value's cell.
#include <gtest/gtest.h>

#include "tests/views/scroll_fixture.h"

namespace corvane::testing {
namespace {

class ScrollBarRelease : public ScrollTestBase {
protected:
    ScrollBarRelease()
    {
        win = open_window(Rect(10, 2, 50, 16));
        v_bar = win->standard_scroll_bar(BAR_VERTICAL);
    }

    TestWindow* win = nullptr;
    ScrollBar* v_bar = nullptr;  // screen column 49, rows 3-14: cells 1-10 are rows 4-13
};

TEST_F(ScrollBarRelease, AReleaseThatKeepsTheValueDrawsTheIndicatorAtTheValue)
{
    // Three values over ten cells: 0 at cell 1, 1 at cell 6, 2 at cell 10;
    // cell 2 still stands for 0.
    v_bar->set_params(0, 0, 2, 1, 1);
    listener->heard.clear();
    std::string during;
    press_at(49, 4);
    move_to(49, 5);
    step([&] { during = bar_text(v_bar); });
    release();
    run_script();
    EXPECT_EQ(during, "▲▒■▒▒▒▒▒▒▒▒▼") << "the indicator follows the mouse";
    EXPECT_EQ(v_bar->value, 0);
    EXPECT_EQ(listener->count(CMD_SCROLL_BAR_CHANGED, v_bar), 0);
    EXPECT_EQ(bar_text(v_bar), "▲■▒▒▒▒▒▒▒▒▒▼") << "back at the value's cell";

    // A release that changes the value shows the new value's cell, not the
    // cell let go of: cell 5 stands for 1, whose cell is 6.
    press_at(49, 4);
    move_to(49, 8);
    release();
    run_script();
    EXPECT_EQ(v_bar->value, 1);
    EXPECT_EQ(bar_text(v_bar), "▲▒▒▒▒▒■▒▒▒▒▼");
}

} // namespace
} // namespace corvane::testing
