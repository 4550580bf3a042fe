// The demo application in the same process, on a PC running the graphics
// driver: its views and colours, the events it drops, the idle pass that
// ticks the windows and enables tile and cascade, the arranging commands,
// the change-directory dialog it runs, and the boxes that tell the user
// about a missing help file or memory.
#include <gtest/gtest.h>

#include <string>

#include "app/desktop.h"
#include "app/menu_bar.h"
#include "app/status_line.h"
#include "core/keys.h"
#include "core/memory.h"
#include "core/screen.h"
#include "demo/ascii_table_window.h"
#include "demo/calculator.h"
#include "demo/calendar_window.h"
#include "demo/demo_app.h"
#include "demo/demo_commands.h"
#include "demo/demo_palettes.h"
#include "demo/puzzle_window.h"
#include "dialogs/button.h"
#include "dialogs/change_dir_dialog.h"
#include "dialogs/history_button.h"
#include "objects/type_registry.h"
#include "platform/pc.h"
#include "tests/demo/demo_fixture.h"
#include "tests/support/machine_fixture.h"
#include "views/globals.h"
#include "views/window.h"

namespace codemo {
namespace {

using namespace corvane;

using namespace demo_test;

// Counts the commands it is sent.
class TickCounter : public View {
public:
    explicit TickCounter(const Rect& r) : View(r) {}
    void handle_event(Event& event) override
    {
        // Other commands that reach the view are passed on uncounted, so the number compared in a
        // test is the number of ticks.
        if (event.what == EVT_COMMAND && event.message.command == CMD_STYX_TICK)
            ++ticks;
        View::handle_event(event);
    }
    int ticks = 0;
};

class DemoAppTest : public ::testing::Test {
protected:
    // The services start on the current machine, so start_demo runs in the body, once machine_ is
    // built. host_ is declared before machine_ because the machine is given its address.
    DemoAppTest() : machine_(support::test_config(), &host_) { app_ = start_demo(host_); }
    // Runs before the members are destroyed, so the application is taken down while its machine
    // still exists.
    ~DemoAppTest() override { stop_demo(app_); }

    // A window inserted later lies in front of the earlier ones, which the tile and cascade test
    // relies on for its order.
    Window* new_window(const Rect& r, bool tileable)
    {
        auto* w = new Window(r, "W", 0);
        if (tileable)
            w->options |= OPT_TILEABLE;
        desktop->insert(w);
        return w;
    }

    StepHost host_;
    pc::Machine machine_;
    DemoApp* app_ = nullptr;
};

TEST_F(DemoAppTest, ViewsColoursAndNoShadows)
{
    EXPECT_EQ(application, app_);
    ASSERT_NE(menu_bar, nullptr);
    ASSERT_NE(status_line, nullptr);
    EXPECT_EQ(menu_bar->bounds(), Rect(0, 0, 80, 1));
    EXPECT_EQ(status_line->bounds(), Rect(0, 29, 80, 30));
    // The right and bottom edges are exclusive: row 0 is the menu bar, rows 1 to 28 the desktop
    // and row 29 the status line, which leaves the desktop 28 rows.
    EXPECT_EQ(desktop->bounds(), Rect(0, 1, 80, 29));
    EXPECT_EQ(shadow_size, Point(0, 0));
    // Compares addresses, not colours: the application must hand out the table in demo_palettes
    // itself, so that a change to the table is seen without a copy step.
    EXPECT_EQ(app_->palette().data(), demo_palettes[app_palette].data());
    EXPECT_EQ(app_->palette().length(), DEMO_PALETTE_SIZE);
}

TEST_F(DemoAppTest, OnlyPlainLeftPressesGetThrough)
{
    struct Case {
        uint8_t buttons;
        uint16_t what_after;
    };
    const Case cases[] = {
        {MOUSE_LEFT_BUTTON, EVT_MOUSE_DOWN},
        {MOUSE_RIGHT_BUTTON, EVT_NOTHING},
        {MOUSE_LEFT_BUTTON | MOUSE_RIGHT_BUTTON, EVT_NOTHING},
    };
    for (const Case& c : cases) {
        Event press;
        press.what = EVT_MOUSE_DOWN;
        press.mouse.buttons = c.buttons;
        press.mouse.where = Point(40, 10);
        app_->put_event(press);
        Event got;
        // The press is only queued by put_event; the verdict shows in what get_event hands back,
        // where a dropped press has become EVT_NOTHING. With both buttons down the press is
        // dropped too, although the left one is among them.
        app_->get_event(got);
        EXPECT_EQ(got.what, c.what_after) << "buttons " << int(c.buttons);
    }
    // Releases are left alone: only presses start anything.
    Event release;
    release.what = EVT_MOUSE_UP;
    release.mouse.buttons = 0;
    app_->put_event(release);
    Event got;
    app_->get_event(got);
    EXPECT_EQ(got.what, EVT_MOUSE_UP);
}

TEST_F(DemoAppTest, IdleTicksEveryDesktopViewAndFollowsTheTileableWindows)
{
    auto* counter = new TickCounter(Rect(0, 0, 2, 2));
    desktop->insert(counter);
    app_->idle();
    EXPECT_EQ(counter->ticks, 1);
    EXPECT_FALSE(View::is_command_enabled(CMD_TILE));
    EXPECT_FALSE(View::is_command_enabled(CMD_CASCADE));

    // Windows that are not tileable (the accessories) leave them disabled.
    new_window(Rect(5, 5, 30, 15), false);
    app_->idle();
    EXPECT_FALSE(View::is_command_enabled(CMD_TILE));

    Window* viewer = new_window(Rect(10, 3, 40, 20), true);
    app_->idle();
    // Three idle passes so far and three ticks: each pass reaches the counter exactly once,
    // however many windows have joined the desktop.
    EXPECT_EQ(counter->ticks, 3);
    EXPECT_TRUE(View::is_command_enabled(CMD_TILE));
    EXPECT_TRUE(View::is_command_enabled(CMD_CASCADE));

    viewer->destroy();
    // The commands are checked after another idle pass because that pass is what brings them in
    // line with the windows present.
    app_->idle();
    EXPECT_FALSE(View::is_command_enabled(CMD_CASCADE));
}

TEST_F(DemoAppTest, TileAndCascadeArrangeTheTileableWindowsOverTheDesktop)
{
    Window* back = new_window(Rect(1, 1, 20, 10), true);
    Window* front = new_window(Rect(3, 3, 30, 12), true);
    Window* fixed = new_window(Rect(50, 5, 70, 15), false);

    Event e;
    e.what = EVT_COMMAND;
    e.message.command = CMD_TILE;
    app_->handle_event(e);
    EXPECT_EQ(e.what, EVT_NOTHING);
    // One column of two: the back window takes the first tile.
    EXPECT_EQ(back->bounds(), Rect(0, 0, 80, 14));
    // The desktop is 80 by 28 and two windows take part, so each gets 28 / 2 = 14 rows: 0 to 14
    // for the back one, 14 to 28 for this one. Coordinates count from the desktop's own corner,
    // not the screen's.
    EXPECT_EQ(front->bounds(), Rect(0, 14, 80, 28));
    EXPECT_EQ(fixed->bounds(), Rect(50, 5, 70, 15));

    // The handler cleared the event when it took the tile command, so the type has to be set again
    // before the event is reused.
    e.what = EVT_COMMAND;
    e.message.command = CMD_CASCADE;
    app_->handle_event(e);
    EXPECT_EQ(e.what, EVT_NOTHING);
    EXPECT_EQ(back->bounds(), Rect(0, 0, 80, 28));
    // Each further window starts one column and one row in from the one behind it, while the lower
    // right corner stays at (80, 28).
    EXPECT_EQ(front->bounds(), Rect(1, 1, 80, 28));
}

TEST_F(DemoAppTest, ChangeDirRunsTheDirectoryDialogWithItsHelpAndHistory)
{
    constexpr uint16_t SCAN_ESC = 0x01;
    uint16_t help_context = 0;
    uint16_t history_id = 0;
    bool help_button = false;
    // Runs inside the handle_event call below, when the modal dialog waits for input. The dialog
    // exists only during that call, so what is to be checked is copied into locals, which the step
    // may hold by reference because they outlive it.
    host_.steps.push_back([&](pc::Machine& m) {
        if (auto* d = dynamic_cast<ChangeDirDialog*>(modal_top)) {
            help_context = d->help_ctx;
            d->for_each([&](View* v) {
                if (auto* h = dynamic_cast<HistoryButton*>(v))
                    history_id = h->history_id;
                if (auto* b = dynamic_cast<Button*>(v); b && b->command == CMD_HELP)
                    help_button = true;
            });
        }
        // Sent whether or not the cast succeeded, so that a different modal box gets a key as
        // well; the locals then keep their initial values and the expectations below report it.
        support::tap_key(m, SCAN_ESC);
    });
    const View* before = modal_top;
    Event e;
    e.what = EVT_COMMAND;
    e.message.command = CMD_CHANGE_DIR;
    app_->handle_event(e);
    EXPECT_EQ(e.what, EVT_NOTHING) << "taken";
    EXPECT_EQ(help_context, HELP_CHANGE_DIR_DIALOG);
    EXPECT_EQ(history_id, 101);
    EXPECT_TRUE(help_button);
    EXPECT_EQ(modal_top, before) << "the dialog is gone again";
    EXPECT_EQ(desktop->first_that([](const View* v) { return dynamic_cast<const ChangeDirDialog*>(v) != nullptr; }),
              nullptr);
}

TEST_F(DemoAppTest, TheAccessoriesOpenOnTopOfTheDesktop)
{
    auto is_puzzle = [](const View* v) { return dynamic_cast<const PuzzleWindow*>(v) != nullptr; };
    auto is_calendar = [](const View* v) { return dynamic_cast<const CalendarWindow*>(v) != nullptr; };
    auto is_chart = [](const View* v) { return dynamic_cast<const AsciiTableWindow*>(v) != nullptr; };
    auto is_calculator = [](const View* v) { return dynamic_cast<const Calculator*>(v) != nullptr; };
    struct Case {
        uint16_t command;
        uint16_t help_context;
        bool (*is_right_kind)(const View*);
    };
    const Case cases[] = {
        {CMD_PUZZLE, HELP_PUZZLE, is_puzzle},
        {CMD_CALENDAR, HELP_CALENDAR, is_calendar},
        {CMD_ASCII_TABLE, HELP_ASCII_TABLE, is_chart},
        {CMD_CALCULATOR, HELP_CALCULATOR, is_calculator},
        // A second chart opens beside the first.
        {CMD_ASCII_TABLE, HELP_ASCII_TABLE, is_chart},
    };
    // Windows from earlier rounds are not closed, so each accessory has to come up in front of
    // those already open.
    for (const Case& c : cases) {
        Event e;
        e.what = EVT_COMMAND;
        e.message.command = c.command;
        app_->handle_event(e);
        EXPECT_EQ(e.what, EVT_NOTHING) << c.command;
        View* top = desktop->first();
        // A null view fails here as well, since dynamic_cast of null gives null, and the assertion
        // then ends the test before the lines below dereference it.
        ASSERT_TRUE(c.is_right_kind(top)) << c.command;
        EXPECT_EQ(top->help_ctx, c.help_context);
        EXPECT_EQ(desktop->current, top);
        EXPECT_FALSE(top->has_state(STATE_MODAL));
        EXPECT_FALSE(top->options & OPT_TILEABLE);
    }
}

TEST_F(DemoAppTest, EveryStorableClassIsRegisteredInItsGroupsOrder)
{
    std::vector<uint16_t> ids;
    // The list runs from the newest registration back to the oldest, so each id goes in at the
    // front: 10091 is met first and ends up last. Comparing whole vectors also catches a missing,
    // extra or repeated id.
    for (const StreamRegistration* r = last_registration(); r; r = r->next)
        ids.insert(ids.begin(), r->type_id);
    const std::vector<uint16_t> expected = {
        50, 51,                                     // collections
        1, 2, 3, 4, 5, 6, 7,                        // views
        40, 41, 42,                                 // menus
        10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, // dialogs and controls
        30, 31,                                     // backdrop and desktop
        10000, 10001,                               // help topic and index
        10010, 10011,                               // puzzle
        10020, 10021,                               // calendar
        10030, 10031, 10032,                        // ASCII table
        10040, 10041,                               // calculator
        10080, 10081,                               // file viewer
        10090, 10091,                               // Styx
    };
    EXPECT_EQ(ids, expected);
}

TEST_F(DemoAppTest, HelpWithoutAHelpFileSaysSoAndF1InsideHelpIsLeftAlone)
{
    std::string seen;
    host_.steps.push_back([&](pc::Machine& m) {
        seen = screen_text(m);
        EXPECT_TRUE(help_in_use);
        support::tap_key(m, SCAN_ENTER);
    });
    Event help;
    help.what = EVT_COMMAND;
    help.message.command = CMD_HELP;
    app_->put_event(help);
    Event got;
    app_->get_event(got);
    // The help command never reaches the caller: get_event deals with it on the way, showing the
    // box and waiting for the queued Enter before it returns an empty event.
    EXPECT_EQ(got.what, EVT_NOTHING);
    EXPECT_NE(seen.find("Could not open help file."), std::string::npos) << seen;
    EXPECT_FALSE(help_in_use);

    // While help is shown, F1 is an ordinary command.
    help_in_use = true;
    app_->put_event(help);
    app_->get_event(got);
    EXPECT_EQ(got.what, EVT_COMMAND);
    // The flag is a global and was set by hand, so it is put back for whatever runs next.
    help_in_use = false;
}

TEST_F(DemoAppTest, OutOfMemoryTellsTheUser)
{
    std::string seen;
    host_.steps.push_back(read_and_close(seen));
    app_->out_of_memory();
    // The captured rows are joined with line breaks, so a search text matches only if it stands
    // within one row.
    EXPECT_NE(seen.find("Not enough memory available to"), std::string::npos) << seen;
    EXPECT_NE(seen.find("Error"), std::string::npos) << seen;
}

} // namespace
} // namespace codemo
