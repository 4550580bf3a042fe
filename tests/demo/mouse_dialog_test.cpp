// "~M~ouse...": the dialog's parts on the event manager's settings, the
// delay following the bar as keys and a drag move it and put back by
// Cancel, double clicks on the tester line within the delay and beyond it,
// and the exchange of the buttons read back on OK only.
#include <gtest/gtest.h>

#include <string>

#include "app/app_base.h"
#include "core/event_manager.h"
#include "core/keys.h"
#include "demo/click_tester.h"
#include "demo/demo_commands.h"
#include "demo/mouse_dialog.h"
#include "dialogs/check_group.h"
#include "dialogs/label.h"
#include "tests/demo/demo_fixture.h"
#include "views/scroll_bar.h"

namespace codemo {
namespace {

using namespace corvane;
using demo_test::Step;

constexpr uint16_t KEY_ALT_R = 0x1300;

// The dialog is centred on the desktop of the 80 x 30 VGA screen: its
// corner is screen (23, 9).
constexpr int TESTER_ROW = 12;
constexpr int TESTER_COLUMN = 26;
constexpr int BAR_ROW = 13;
constexpr int BAR_COLUMN = 26;  // the left arrow; the indicator of 1 sits one cell right
constexpr int CHECK_ROW = 15;
constexpr int OK_COLUMN = 35;
constexpr int CANCEL_COLUMN = 47;
constexpr int BUTTON_ROW = 18;

// The tester's colours: the dialog's normal and selected label colours.
constexpr uint8_t ATTR_TESTER = 0x70;
constexpr uint8_t ATTR_TESTER_SWITCHED = 0x7F;

class MouseDialogTest : public demo_test::DemoAppFixture {
protected:
    void step(Step s) { host_.steps.push_back(std::move(s)); }
    void key(uint16_t key_code)
    {
        step([key_code](pc::Machine&) { support::push_key_code(key_code); });
    }
    void move(int x, int y)
    {
        step([x, y](pc::Machine& m) { support::mouse_to_text_cell(m, x, y); });
    }
    void button(bool down)
    {
        step([down](pc::Machine& m) { support::mouse_button(m, 0, down); });
    }
    void ticks(int n)
    {
        step([n](pc::Machine& m) { support::advance_ticks(m, static_cast<uint64_t>(n)); });
    }
    void click(int x, int y)
    {
        move(x, y);
        button(true);
        button(false);
    }
    // Two clicks on the tester line, the second `gap` ticks after the
    // first, which comes too late to pair with any press before it.
    void clicks_on_tester(int gap)
    {
        ticks(MAX_DOUBLE_CLICK_DELAY + 1);
        move(TESTER_COLUMN, TESTER_ROW);
        button(true);
        button(false);
        if (gap > 0)
            ticks(gap);
        button(true);
        button(false);
    }
    void expect_delay(uint16_t delay, const char* when)
    {
        step([delay, when](pc::Machine&) { EXPECT_EQ(double_click_delay, delay) << when; });
    }
    uint8_t tester_attr() { return screen().attr_at(TESTER_COLUMN, TESTER_ROW); }
    void expect_tester(uint8_t attr, std::string when)
    {
        step([this, attr, when](pc::Machine&) { EXPECT_EQ(tester_attr(), attr) << when; });
    }
    // The indicator's column on the bar's row, or -1.
    int indicator_column()
    {
        const hosts::ScreenText s = screen();
        for (int x = BAR_COLUMN; x < BAR_COLUMN + 27; ++x)
            if (s.char_at(x, BAR_ROW) == 0xFE)
                return x;
        return -1;
    }
};

TEST_F(MouseDialogTest, BuiltOnTheEventManagersSettings)
{
    struct Case {
        uint16_t delay;
        int16_t shown;
    };
    // A delay the bar cannot show is shown at its end, and the setting
    // itself stays as it was until the bar moves.
    for (const Case c : {Case{5, 5}, Case{20, 20}, Case{0, 1}, Case{40, 20}}) {
        double_click_delay = c.delay;
        auto* d = new MouseDialog;
        ASSERT_NE(d->delay_bar, nullptr);
        EXPECT_EQ(d->delay_bar->value, c.shown) << c.delay;
        EXPECT_EQ(double_click_delay, c.delay);
        EXPECT_EQ(d->old_delay, c.delay);
        d->destroy();
    }

    double_click_delay = 8;
    auto* d = new MouseDialog;
    ScrollBar* bar = d->delay_bar;
    EXPECT_EQ(d->size, (Point{34, 12}));
    EXPECT_TRUE(d->options & OPT_CENTER_X);
    EXPECT_TRUE(d->options & OPT_CENTER_Y);
    EXPECT_EQ(bar->min, 1);
    EXPECT_EQ(bar->max, 20);
    EXPECT_EQ(bar->page_step, 20);
    EXPECT_EQ(bar->arrow_step, 1);
    EXPECT_FALSE(bar->is_vertical());
    // The bar is where the keys go first.
    EXPECT_EQ(d->current, bar);
    // Only the check box has data: one word.
    EXPECT_EQ(d->data_size(), 2);
    int labels = 0;
    int testers = 0;
    int checks = 0;
    d->for_each([&](View* v) {
        if (auto* l = dynamic_cast<Label*>(v)) {
            ++labels;
            EXPECT_EQ(l->link, bar);
        }
        testers += dynamic_cast<ClickTester*>(v) != nullptr;
        checks += dynamic_cast<CheckGroup*>(v) != nullptr;
    });
    EXPECT_EQ(labels, 1);
    EXPECT_EQ(testers, 1);
    EXPECT_EQ(checks, 1);
    d->destroy();
}

TEST_F(MouseDialogTest, TheBarSetsTheDelayAsItMovesAndCancelPutsItBack)
{
    struct Case {
        const char* ending;
        bool by_click;
        uint16_t key_code;
        uint16_t delay_after;
    };
    const Case cases[] = {
        {"Esc", false, KEY_ESC, 8},
        {"the Cancel button", true, 0, 8},
        {"Enter for OK", false, KEY_ENTER, 19},
        {"the OK button", true, 0, 19},
    };
    for (const Case& c : cases) {
        double_click_delay = 8;
        key(KEY_RIGHT);
        key(KEY_RIGHT);
        key(KEY_RIGHT);
        expect_delay(11, "three steps to the right");
        step([this](pc::Machine&) {
            EXPECT_EQ(application->help_context(), HELP_MOUSE_DIALOG);
            EXPECT_EQ(indicator_column(), BAR_COLUMN + 14);
        });
        key(KEY_END);
        expect_delay(20, "the slow end");
        key(KEY_CTRL_LEFT);
        expect_delay(1, "a page to the left");
        key(KEY_END);
        key(KEY_LEFT);
        expect_delay(19, "one back from the end");
        if (c.by_click)
            click(c.delay_after == 8 ? CANCEL_COLUMN : OK_COLUMN, BUTTON_ROW);
        else
            key(c.key_code);
        command(CMD_MOUSE_OPTIONS);
        EXPECT_EQ(double_click_delay, c.delay_after) << c.ending;
        EXPECT_TRUE(host_.steps.empty()) << c.ending;
    }
}

TEST_F(MouseDialogTest, DraggingTheIndicatorSetsTheDelayWhereItIsLetGo)
{
    double_click_delay = 8;
    // The indicator of 8, let go two cells short of where 11 is shown: the
    // cells of the track divide the range, and the indicator then goes to
    // the cell that stands for its value.
    move(BAR_COLUMN + 10, BAR_ROW);
    button(true);
    move(BAR_COLUMN + 13, BAR_ROW);
    expect_delay(8, "the value follows only on release");
    button(false);
    expect_delay(11, "let go on the 13th cell of the track");
    step([this](pc::Machine&) { EXPECT_EQ(indicator_column(), BAR_COLUMN + 14); });
    move(BAR_COLUMN + 14, BAR_ROW);
    button(true);
    move(BAR_COLUMN + 25, BAR_ROW);
    button(false);
    expect_delay(20, "let go next to the right arrow");
    key(KEY_ESC);
    command(CMD_MOUSE_OPTIONS);
    EXPECT_EQ(double_click_delay, 8);
}

TEST_F(MouseDialogTest, DoubleClicksOnTheTesterSwitchItOnlyWithinTheDelay)
{
    struct Case {
        uint16_t delay;
        int gap;
        bool switches;
    };
    const Case cases[] = {
        {8, 0, true}, {8, 7, true}, {8, 8, false},
        // At the fast end only presses within the same tick count.
        {1, 0, true}, {1, 1, false},
        {20, 19, true}, {20, 21, false},
    };
    for (const Case& c : cases) {
        double_click_delay = c.delay;
        const std::string what = "delay " + std::to_string(c.delay) + ", gap " + std::to_string(c.gap);
        expect_tester(ATTR_TESTER, what + ": before");
        clicks_on_tester(c.gap);
        expect_tester(c.switches ? ATTR_TESTER_SWITCHED : ATTR_TESTER, what);
        // A further double click switches it back.
        clicks_on_tester(0);
        expect_tester(c.switches ? ATTR_TESTER : ATTR_TESTER_SWITCHED, what + ": again");
        key(KEY_ESC);
        command(CMD_MOUSE_OPTIONS);
        EXPECT_EQ(double_click_delay, c.delay) << what;
    }
}

TEST_F(MouseDialogTest, ClicksOnTheTesterGoNoFurther)
{
    auto* tester = new ClickTester(Rect(0, 0, 27, 1), "Fast");
    for (bool double_click : {false, true}) {
        Event e;
        e.what = EVT_MOUSE_DOWN;
        e.mouse.buttons = MOUSE_LEFT_BUTTON;
        e.mouse.double_click = double_click;
        tester->handle_event(e);
        EXPECT_EQ(e.what, EVT_NOTHING) << double_click;
        EXPECT_EQ(tester->clicked, double_click);
    }
    tester->destroy();
}

TEST_F(MouseDialogTest, ReversedButtonsAreReadBackOnOkOnly)
{
    struct Case {
        bool before;
        uint16_t ending;
        bool after;
    };
    const Case cases[] = {
        {false, KEY_ENTER, true},
        {false, KEY_ESC, false},
        {true, KEY_ENTER, false},
        {true, KEY_ESC, true},
    };
    for (const Case& c : cases) {
        swap_mouse_buttons = c.before;
        // The box shows the setting, and its hot key turns it over.
        step([this, c](pc::Machine&) {
            EXPECT_EQ(screen().char_at(28, CHECK_ROW) == 'X', c.before);
            EXPECT_EQ(swap_mouse_buttons, c.before) << "nothing changes before the dialog ends";
        });
        key(KEY_ALT_R);
        step([this, c](pc::Machine&) {
            EXPECT_EQ(screen().char_at(28, CHECK_ROW) == 'X', !c.before);
            EXPECT_EQ(swap_mouse_buttons, c.before) << "nothing changes before the dialog ends";
        });
        key(c.ending);
        command(CMD_MOUSE_OPTIONS);
        EXPECT_EQ(swap_mouse_buttons, c.after) << c.before << " " << c.ending;
    }
}

} // namespace
} // namespace codemo
