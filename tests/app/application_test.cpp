// The application: start-up of the view tree and of the services, the event
// fetch with its pending event and idle step, Alt+digit window selection,
// quitting, the idle broadcast and the gate for new views.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "app/application.h"
#include "app/desktop.h"
#include "app/menu_bar.h"
#include "app/status_line.h"
#include "core/event_manager.h"
#include "core/system_handlers.h"
#include "core/heap.h"
#include "core/keys.h"
#include "core/memory.h"
#include "core/screen.h"
#include "graphics/cograph.h"
#include "graphics/driver_state.h"
#include "graphics/mouse_hook.h"
#include "platform/pc.h"
#include "tests/app/app_fixture.h"
#include "views/window.h"
#include "views/write_engine.h"

namespace corvane::testing {
namespace {

constexpr uint16_t CMD_OPEN_DIALOG = 1000;
// Extended keys carry a scan code in the high byte and a zero character in the low one. The
// Alt+digit codes run up from 0x78 for 1, so 5 is 0x78 + 4 = 0x7C.
constexpr uint16_t KEY_ALT_1 = 0x7800;
constexpr uint16_t KEY_ALT_5 = 0x7C00;

// Counts the views of this kind that were freed.
class Probe : public View {
public:
    explicit Probe(const Rect& r, bool valid_answer = true) : View(r), answer(valid_answer)
    {
        // Takes broadcasts in, so that the idle step's notice of a changed command set can reach
        // handle_event and be counted.
        event_mask |= EVT_BROADCAST;
    }
    bool valid(uint16_t command) override
    {
        // A refusal uses up one count: with refuse_quit at 1 the first quit is turned down and the
        // second accepted. At 0 a quit falls through to the last line, where `answer` matters for
        // CMD_VALID alone.
        if (command == CMD_QUIT && refuse_quit > 0) {
            --refuse_quit;
            return false;
        }
        return command != CMD_VALID || answer;
    }
    void handle_event(Event& event) override
    {
        // The base sees the event first, so a broadcast that it consumed would no longer match
        // below and would not be counted.
        View::handle_event(event);
        if (event.what == EVT_BROADCAST && event.message.command == CMD_COMMAND_SET_CHANGED)
            ++set_changes;
    }

    bool answer;
    int refuse_quit = 0;
    int set_changes = 0;
    // Static, because it is read after the views are gone. It also outlives a test, so a test sets
    // it to 0 before it starts counting.
    static inline int freed = 0;

protected:
    ~Probe() override { ++freed; }
};

// ---- start-up ----------------------------------------------------------------

TEST_F(AppTest, StartUpBuildsTheTreeOverTheScreen)
{
    start_app();
    EXPECT_EQ(application, app);
    EXPECT_EQ(app->bounds(), Rect(0, 0, 80, 25));
    EXPECT_EQ(app->state, 0x0A61);
    EXPECT_EQ(app->options, 0);
    EXPECT_EQ(app->cache, screen_image());
    ASSERT_NE(desktop, nullptr);
    ASSERT_NE(status_line, nullptr);
    ASSERT_NE(menu_bar, nullptr);
    EXPECT_EQ(desktop->bounds(), Rect(0, 1, 80, 24));
    EXPECT_EQ(menu_bar->bounds(), Rect(0, 0, 80, 1));
    EXPECT_EQ(status_line->bounds(), Rect(0, 24, 80, 25));
    // Inserted desktop first, menu bar last: the menu bar is frontmost.
    EXPECT_EQ(app->at(1), menu_bar);
    EXPECT_EQ(app->at(2), status_line);
    EXPECT_EQ(app->at(3), desktop);
    EXPECT_EQ(app->current, desktop);
    EXPECT_TRUE(desktop->has_state(STATE_EXPOSED | STATE_FOCUSED));

    // Making the views again must not add a second set: the count stays at the three views checked
    // above.
    app->make_views();
    EXPECT_EQ(app->count(), 3);

    // The globals have to go back to null along with the tree, or later code would reach freed
    // views through them. Setting `app` to null keeps the fixture's destructor from deleting the
    // application a second time.
    delete app;
    app = nullptr;
    EXPECT_EQ(application, nullptr);
    EXPECT_EQ(desktop, nullptr);
    EXPECT_EQ(status_line, nullptr);
    EXPECT_EQ(menu_bar, nullptr);
}

TEST_F(AppTest, DestroyingTheApplicationFreesEveryView)
{
    start_app();
    Probe::freed = 0;
    // One probe goes into the desktop and one straight into the application, so a count of 2 shows
    // that freeing reaches views in a nested group as well as the direct children.
    desktop->insert(new Probe(Rect(2, 2, 8, 4)));
    app->insert(new Probe(Rect(0, 5, 8, 7)));
    delete app;
    app = nullptr;
    EXPECT_EQ(Probe::freed, 2);
}

// One value of screen_mode and what setup_screen must make of it. first_entry is entry 1 of the
// resulting palette, which is 0x71 in the colour cases and 0x70 in the others.
struct ScreenCase {
    uint16_t mode;
    Point shadow;
    bool markers;
    uint16_t palette;
    uint8_t first_entry;
};

class SetupScreenTest : public AppTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(SetupScreenTest, ShadowsMarkersAndPaletteFollowTheMode)
{
    const ScreenCase& c = GetParam();
    start_app();
    // The global is set by hand, without a mode switch on the machine, and setup_screen is then
    // called again to work from it.
    screen_mode = c.mode;
    app->setup_screen();
    EXPECT_EQ(shadow_size, c.shadow);
    EXPECT_EQ(show_markers, c.markers);
    EXPECT_EQ(app_palette, c.palette);
    EXPECT_EQ(app->palette().length(), APP_PALETTE_SIZE);
    EXPECT_EQ(app->palette().at(1), c.first_entry);
}

// The low byte picks the palette: 0x07 monochrome, 0x02 black and white, 0x03 and 0x12 colour.
// Adding 0x0100 narrows the shadow from two columns to one, so 0x0003 gives {2, 1} and 0x0103
// gives {1, 1}. The monochrome cases have no shadow in either form and show markers instead.
INSTANTIATE_TEST_SUITE_P(Modes, SetupScreenTest,
                         ::testing::Values(ScreenCase{0x0007, {0, 0}, true, PALETTE_MONOCHROME, 0x70},
                                           ScreenCase{0x0107, {0, 0}, true, PALETTE_MONOCHROME, 0x70},
                                           ScreenCase{0x0002, {2, 1}, false, PALETTE_BLACK_WHITE, 0x70},
                                           ScreenCase{0x0102, {1, 1}, false, PALETTE_BLACK_WHITE, 0x70},
                                           ScreenCase{0x0003, {2, 1}, false, PALETTE_COLOR, 0x71},
                                           ScreenCase{0x0103, {1, 1}, false, PALETTE_COLOR, 0x71},
                                           ScreenCase{0x0012, {2, 1}, false, PALETTE_COLOR, 0x71}));

// ---- the event fetch ---------------------------------------------------------

TEST_F(AppTest, NoInputGivesEmptyEventsAndOneIdleStepPerFetch)
{
    start_app();
    for (int i = 1; i <= 3; ++i) {
        Event e;
        // A stale value, to show that get_event overwrites the caller's record with EVT_NOTHING
        // when no input is waiting.
        e.what = EVT_COMMAND;
        app->get_event(e);
        EXPECT_EQ(e.what, EVT_NOTHING);
        EXPECT_EQ(app->idles, i);
    }
}

TEST_F(AppTest, SecondPutEventReplacesTheFirst)
{
    start_app();
    // There is one pending slot and not a queue: 2001 is lost, the first fetch yields 2002 and the
    // second finds nothing. The idle count stays at 0 while an event is delivered and goes to 1 on
    // the empty fetch.
    app->put_event(command_event(2001));
    app->put_event(command_event(2002));
    Event e;
    app->get_event(e);
    EXPECT_EQ(e.what, EVT_COMMAND);
    EXPECT_EQ(e.message.command, 2002);
    EXPECT_EQ(app->idles, 0);
    app->get_event(e);
    EXPECT_EQ(e.what, EVT_NOTHING);
    EXPECT_EQ(app->idles, 1);
}

TEST_F(AppTest, PendingEventComesBeforeMouseAndMouseBeforeKeys)
{
    start_app();
    // The three inputs are supplied in the reverse of the order expected below, so the result
    // cannot come from their order of arrival. None of the three fetches may take an idle step,
    // since something is waiting for each.
    push_key(KEY_F3);
    mouse_to_cell(5, 7);
    app->put_event(command_event(2001));
    Event e;
    app->get_event(e);
    EXPECT_EQ(e.what, EVT_COMMAND);
    app->get_event(e);
    EXPECT_EQ(e.what, EVT_MOUSE_MOVE);
    EXPECT_EQ(e.mouse.where, (Point{5, 7}));
    app->get_event(e);
    EXPECT_EQ(e.what, EVT_KEY_DOWN);
    EXPECT_EQ(e.key.key_code, KEY_F3);
    EXPECT_EQ(app->idles, 0);
}

// An application whose status line has one entry: "~Alt-X~ Exit".
class ExitLineApp : public TestApp {
public:
    void make_status_line() override
    {
        Rect r = extent();
        // Keeps just the bottom row of the application's extent: on a screen of 25 rows r.b.y is
        // 25, so the line spans y = 24 to 25.
        r.a.y = static_cast<int16_t>(r.b.y - 1);
        status_line = new StatusLine(
            r, new_status_def(0, 0xFFFF, new_status_key("~Alt-X~ Exit", KEY_ALT_X, CMD_QUIT, nullptr), nullptr));
    }
};

TEST_F(AppTest, StatusLineTurnsItsKeysIntoCommandsBeforeRouting)
{
    start_app(new ExitLineApp());
    push_key(KEY_ALT_X);
    push_key(KEY_F3);
    Event e;
    // The translation happens inside get_event, so the command appears without any call to
    // handle_event. F3 has no entry on this status line and comes through the second fetch as a
    // plain key.
    app->get_event(e);
    EXPECT_EQ(e.what, EVT_COMMAND);
    EXPECT_EQ(e.message.command, CMD_QUIT);
    app->get_event(e);
    EXPECT_EQ(e.what, EVT_KEY_DOWN);
    EXPECT_EQ(e.key.key_code, KEY_F3);
}

TEST_F(AppTest, StatusLineHandlesOnlyTheClicksThatLandOnIt)
{
    start_app(new ExitLineApp());
    // On the entry: the click is the status line's, and its command follows.
    mouse_to_cell(2, 24);
    mouse_press(true);
    // The release is sent before the fetch, so that the status line finds the complete click when
    // it handles it inside get_event. That fetch comes back empty because the click was consumed,
    // and the command arrives with the next one.
    mouse_press(false);
    Event e;
    app->get_event(e);
    EXPECT_EQ(e.what, EVT_NOTHING);
    app->get_event(e);
    EXPECT_EQ(e.what, EVT_COMMAND);
    EXPECT_EQ(e.message.command, CMD_QUIT);

    // On the desktop the click is left for routing.
    mouse_to_cell(2, 10);
    mouse_press(true);
    app->get_event(e);
    EXPECT_EQ(e.what, EVT_MOUSE_DOWN);
    mouse_press(false);
    // Takes the release off the queue, so that the next part does not begin with an old button
    // event.
    app->get_event(e);

    // A view in front of the status line takes the click from it.
    app->insert(new View(Rect(0, 24, 10, 25)));
    // This is the same cell as in the first click. The view inserted last is now frontmost and
    // covers columns 0 to 9 of row 24, so the click comes out unconsumed, with its position
    // intact.
    mouse_to_cell(2, 24);
    mouse_press(true);
    app->get_event(e);
    EXPECT_EQ(e.what, EVT_MOUSE_DOWN);
    EXPECT_EQ(e.mouse.where, (Point{2, 24}));
    mouse_press(false);
    app->get_event(e);
    EXPECT_EQ(e.what, EVT_MOUSE_UP);
}

TEST_F(AppTest, IdleLetsTheStatusLineFollowTheHelpContext)
{
    start_app();
    auto* w = new Window(Rect(0, 0, 30, 10), "W", 1);
    // Set before the insertion, so the window brings its help context with it. The status line is
    // expected to show the 7 after the idle step.
    w->help_ctx = 7;
    desktop->insert(w);
    app->idle();
    EXPECT_EQ(status_line->help_ctx, 7);
}

// ---- handling ------------------------------------------------------------------

TEST_F(AppTest, AltDigitSelectsTheWindowWithThatNumber)
{
    start_app();
    auto* one = new Window(Rect(0, 0, 30, 10), "One", 1);
    auto* two = new Window(Rect(5, 3, 35, 13), "Two", 2);
    desktop->insert(one);
    desktop->insert(two);
    // Two was inserted last and has to be current here; if One already were, selecting it below
    // would prove nothing.
    ASSERT_EQ(desktop->current, two);

    Event e = key_event(KEY_ALT_1);
    app->handle_event(e);
    EXPECT_EQ(e.what, EVT_NOTHING);
    EXPECT_EQ(desktop->current, one);
    EXPECT_EQ(desktop->first(), one);

    // No window has the number 5, so the key must be left unconsumed for others to handle, and the
    // selection must not move.
    Event five = key_event(KEY_ALT_5);
    app->handle_event(five);
    EXPECT_EQ(five.what, EVT_KEY_DOWN);
    EXPECT_EQ(five.key.key_code, KEY_ALT_5);
    EXPECT_EQ(desktop->current, one);
}

TEST_F(AppTest, QuitEndsTheMainLoopOnceEveryViewAgrees)
{
    start_app();
    auto* p = new Probe(Rect(2, 2, 8, 4));
    // The first scripted quit is refused, which uses up the count, and the loop has to carry on
    // until it idles again. That idle runs the second step, whose quit is accepted and ends run()
    // with CMD_QUIT.
    p->refuse_quit = 1;
    desktop->insert(p);
    script([&] { app->put_event(command_event(CMD_QUIT)); });
    script([&] { app->put_event(command_event(CMD_QUIT)); });
    app->run();
    EXPECT_EQ(app->end_state, CMD_QUIT);
    EXPECT_EQ(p->refuse_quit, 0);
}

// Runs a dialog on CMD_OPEN_DIALOG, as an application's commands do.
class DialogApp : public TestApp {
public:
    void handle_event(Event& event) override
    {
        // The base goes first and may consume the event; what is compared below is a command that
        // it left alone.
        TestApp::handle_event(event);
        if (event.what == EVT_COMMAND && event.message.command == CMD_OPEN_DIALOG) {
            // Consumed before the dialog's own loop starts, so that the caller finds an empty
            // event afterwards and does not pass the command on.
            consume_event(event);
            auto* dialog = new ViewGroup(Rect(10, 5, 40, 15));
            // exec_view returns once the dialog has ended, with the command that ended it. The
            // dialog object still exists at that point and is freed here.
            dialog_result = desktop->exec_view(dialog);
            dialog->destroy();
        }
    }
    uint16_t dialog_result = 0;
};

TEST_F(AppTest, QuitDuringADialogEndsTheDialogAndNotTheApplication)
{
    auto* a = new DialogApp();
    start_app(a);
    bool main_loop_ran_on = false;
    // This step runs in the main loop and opens the dialog. The next one therefore runs while the
    // dialog waits for input, inside the exec_view call that this command leads to.
    script([&] { app->put_event(command_event(CMD_OPEN_DIALOG)); });
    // Inside the dialog, something hands the application the quit command.
    script([&] {
        ASSERT_NE(modal_top, nullptr);
        Event quit = command_event(CMD_QUIT);
        app->handle_event(quit);
        EXPECT_EQ(quit.what, EVT_NOTHING);
    });
    // When the quit went to the dialog, this step runs back in the main loop, with modal_top null
    // and the result already stored. It posts a quit in either case, so that run() returns and a
    // failure shows up in the checks below instead of as a hang.
    script([&] {
        main_loop_ran_on = modal_top == nullptr && a->dialog_result == CMD_QUIT;
        // Had the quit gone astray, the dialog would still run: end it.
        if (modal_top)
            modal_top->end_modal(CMD_CANCEL);
        app->put_event(command_event(CMD_QUIT));
    });
    app->run();
    EXPECT_EQ(a->dialog_result, CMD_QUIT);
    EXPECT_TRUE(main_loop_ran_on);
}

// ---- idle and the view gate --------------------------------------------------

TEST_F(AppTest, IdleBroadcastsAChangedCommandSetOnce)
{
    start_app();
    auto* p = new Probe(Rect(2, 2, 8, 4));
    desktop->insert(p);
    app->idle();
    EXPECT_EQ(p->set_changes, 0);

    // Disabling a command that was enabled raises commands_changed. The next idle step broadcasts
    // the change and clears the flag, so the idle step after that sends nothing and the count
    // stays at 1.
    View::disable_commands(CommandSet{25});
    ASSERT_TRUE(commands_changed);
    app->idle();
    EXPECT_EQ(p->set_changes, 1);
    EXPECT_FALSE(commands_changed);
    app->idle();
    EXPECT_EQ(p->set_changes, 1);
}

TEST_F(AppTest, ValidViewLetsOnlySoundViewsThrough)
{
    start_app();
    Probe::freed = 0;
    EXPECT_EQ(app->valid_view(nullptr), nullptr);

    auto* good = new Probe(Rect(0, 0, 4, 4));
    EXPECT_EQ(app->valid_view(good), good);
    EXPECT_EQ(Probe::freed, 0);

    // valid_view frees a view that it rejects, so its caller must not use the pointer again. The
    // view's own answer was the reason here, and out_of_memory is therefore not called.
    EXPECT_EQ(app->valid_view(new Probe(Rect(0, 0, 4, 4), false)), nullptr);
    EXPECT_EQ(Probe::freed, 1);
    EXPECT_EQ(app->out_of_memory_calls, 0);

    // Raises the reserve so far that the memory check fails, although the view itself would answer
    // that it is valid. The default is put back straight after the call, because the setting is
    // global and later allocations depend on it.
    low_memory_size = 0xFFFF;
    EXPECT_EQ(app->valid_view(new Probe(Rect(0, 0, 4, 4))), nullptr);
    low_memory_size = DEFAULT_LOW_MEMORY_SIZE;
    EXPECT_EQ(Probe::freed, 2);
    EXPECT_EQ(app->out_of_memory_calls, 1);
    // This view passed the gate but was never inserted into a group, so freeing it is left to the
    // test.
    good->destroy();
}

// ---- the services ------------------------------------------------------------

// A PC with a VGA and the start-up of the event-and-video and graphics
// modules done, as the program's entry leaves it.
class ApplicationTest : public support::MachineFixture {
protected:
    ApplicationTest()
    {
        // The framework keeps its state in globals that outlive a test's machine, so the resets
        // come before the modules are initialised. Unlike AppTest, this fixture does not start the
        // framework on a screen: Application has to do that itself.
        reset_view_globals();
        reset_event_manager();
        reset_system_handlers();
        reset_driver_state();
        reset_mouse_hook();
        init_video_module();
        init_cograph_module();
        detect_mouse();
        // The banner waits for a key each time video starts.
        host().on_wait = [this](pc::Machine&) { tap_key(0x1C); };
    }
    // The flag outlives this machine. Left true by a test that failed half-way, it would tell the
    // next test that hooks are in place on a PC that never had them.
    ~ApplicationTest() override { hooks_installed = false; }
};

uint8_t bios_mode()
{
    // Function 0x0F of the video interrupt returns the current mode in AL. Asking the BIOS gives
    // the machine's own mode and not the framework's record of it.
    pc::Regs r;
    r.ax = 0x0F00;
    pc::int86(0x10, r);
    return r.al();
}

// Notes what is still running when it is destroyed.
class ShutdownWitness : public View {
public:
    explicit ShutdownWitness(const Rect& r) : View(r) {}
    void destroy() override
    {
        // Sampled before the base call, which frees the object. The results are static so that
        // they can be read afterwards, and seen_events starts as false, so a witness that was
        // never destroyed fails the test.
        seen_mode = bios_mode();
        seen_events = mouse_events_on;
        View::destroy();
    }
    static inline uint8_t seen_mode = 0;
    static inline bool seen_events = false;
};

TEST_F(ApplicationTest, ServicesRunFromBeforeTheViewsUntilAfterThem)
{
    {
        // The end of this block destroys the application. The checks inside it cover the running
        // services and those after it the shutdown, while the witness in the desktop shows that
        // the views go first, with graphics mode and mouse events still on.
        Application app;
        app.make_views();
        EXPECT_EQ(application, &app);
        EXPECT_EQ(bios_mode(), MODE_VGA_GRAPHICS);
        EXPECT_TRUE(hooks_installed);
        EXPECT_TRUE(mouse_events_on);
        EXPECT_EQ(app.bounds(), Rect(0, 0, 80, 30));
        ASSERT_NE(desktop, nullptr);
        EXPECT_EQ(desktop->bounds(), Rect(0, 1, 80, 29));
        desktop->insert(new ShutdownWitness(Rect(1, 1, 5, 3)));
    }
    EXPECT_EQ(ShutdownWitness::seen_mode, MODE_VGA_GRAPHICS);
    EXPECT_TRUE(ShutdownWitness::seen_events);
    EXPECT_EQ(application, nullptr);
    EXPECT_EQ(cache_bottom, heap_end());
    EXPECT_FALSE(mouse_events_on);
    EXPECT_FALSE(hooks_installed);
    EXPECT_EQ(bios_mode(), MODE_TEXT_COLOR80);
}

// ---- on the headless host ------------------------------------------------------

#ifdef APP_BACKDROP_PROGRAM
std::string read_file(const std::string& path)
{
    // A file that cannot be opened gives an empty string, which the row count in the test below
    // then catches.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(HeadlessApplication, TheBackdropCoversTheWholeDesktop)
{
    std::string dir = std::string(CORVANE_BINARY_DIR) + "/tests/app_backdrop";
    std::string dump = dir + "/backdrop.txt";
    std::string script = dir + "/backdrop.script";
    // The old dump is deleted first, so that a run that writes nothing cannot pass on a file left
    // by an earlier one.
    ASSERT_EQ(std::system(("mkdir -p '" + dir + "' && rm -f '" + dump + "'").c_str()), 0);
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before the program starts.
    std::ofstream(script) << "key Enter\nidle\ndump " << dump << "\nkey Esc\n";

    std::string command = std::string("'") + APP_BACKDROP_PROGRAM + "' --host=headless --script='" + script + "'";
    int status = std::system(command.c_str());
    // system() returns a wait status, from which an exit code can be taken only if the program
    // ended by itself and not through a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    std::istringstream lines(read_file(dump));
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);)
        rows.push_back(line);
    // 30 rows of text, an empty line, 30 rows of attributes.
    ASSERT_EQ(rows.size(), 61u);
    std::string shade;
    for (int i = 0; i < 80; ++i)
        shade += "\u2591";
    // Rows 0 and 29 belong to the menu bar and the status line. The attributes of a row stand 31
    // lines below its text, after 30 rows and the empty line: row 1 is at index 32 and row 28 at
    // index 59. With two hex digits a cell, such a line has 160 characters.
    for (int row = 1; row <= 28; ++row) {
        EXPECT_EQ(rows[static_cast<size_t>(row)], shade) << "row " << row;
        std::string attrs;
        for (int i = 0; i < 80; ++i)
            attrs += "71";
        EXPECT_EQ(rows[static_cast<size_t>(31 + row)], attrs) << "attributes of row " << row;
    }
}
#endif

} // namespace
} // namespace corvane::testing
