// Programs run in the test's process: the banner, steps taken by the
// script's rules across calls, failures reported rather than printed, and
// every way a program can end (its return, halt, a run-time error, the
// driver's refusal, a test that stops it half-way) ending the run only.
#include "testing/program_run.h"

#include <gtest/gtest.h>

#include <string>

#include "app/application.h"
#include "app/desktop.h"
#include "app/menu.h"
#include "app/menu_bar.h"
#include "app/status_def.h"
#include "app/status_line.h"
#include "core/event_manager.h"
#include "core/keys.h"
#include "core/runtime.h"
#include "core/screen.h"
#include "dialogs/button.h"
#include "dialogs/dialog.h"
#include "graphics/cograph.h"
#include "views/commands.h"
#include "views/window.h"

namespace {

using namespace corvane;
using corvane::testing::ProgramRun;

constexpr int STATUS_ROW = 29;

// A desktop with one window, "Sample", at columns 10-49 and rows 3-12;
// keys: h halts with 7, e stops with run-time error 213, d opens a dialog.
class SampleApp : public Application {
public:
    SampleApp()
    {
        make_views();
        desktop->insert(new Window(Rect(10, 2, 50, 12), "Sample", 1));
    }

    void make_menu_bar() override
    {
        Rect r = extent();
        r.b.y = static_cast<int16_t>(r.a.y + 1);
        menu_bar = new MenuBar(r, new_menu(new_submenu_item("~F~ile", 0,
            new_menu(new_menu_item("E~x~it", "Alt-X", KEY_ALT_X, CMD_QUIT, 0, nullptr)), nullptr)));
    }

    void make_status_line() override
    {
        Rect r = extent();
        r.a.y = static_cast<int16_t>(r.b.y - 1);
        status_line = new StatusLine(r, new_status_def(0, 0xFFFF,
            new_status_key("~Alt-X~ Exit", KEY_ALT_X, CMD_QUIT, nullptr), nullptr));
    }

    void handle_event(Event& event) override
    {
        Application::handle_event(event);
        if (event.what != EVT_KEY_DOWN)
            return;
        switch (event.key.char_code()) {
        case 'h':
            halt(7);
        case 'e':
            run_error(RTE_COLLECTION_INDEX);
        case 'd': {
            consume_event(event);
            auto* d = new Dialog(Rect(20, 8, 60, 16), "Question");
            d->insert(new Button(Rect(15, 4, 25, 6), "O~K~", CMD_OK, BUTTON_DEFAULT));
            desktop->exec_view(d);
            d->destroy();
            break;
        }
        default:
            break;
        }
    }
};

int sample_main()
{
    init_video_module();
    detect_mouse();
    init_cograph_module();
    SampleApp app;
    app.run();
    return 0;
}

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Past the banner to the desktop, as a script does it.
void past_banner(ProgramRun& run)
{
    ASSERT_TRUE(run.run("key Enter\nidle")) << run.error();
}

TEST(ProgramRun, WaitsOnTheBannerThenShowsTheDesktopWithItsColours)
{
    ProgramRun run(sample_main);
    EXPECT_TRUE(run.running());
    EXPECT_FALSE(has(run.row(0), "File"));
    past_banner(run);
    EXPECT_EQ(run.row(0).substr(0, 8), "  File  ");
    EXPECT_EQ(run.row(STATUS_ROW).substr(0, 13), " Alt-X Exit  ");
    EXPECT_EQ(run.attr(1, STATUS_ROW), 0x74);
    EXPECT_EQ(run.attr(7, STATUS_ROW), 0x70);
    EXPECT_TRUE(has(run.row(3), " Sample "));
    EXPECT_EQ(run.screen().columns, 80);
    EXPECT_EQ(run.screen().rows, 30);
    // The dump: the text rows, an empty line, the attribute rows.
    std::string dump = run.dump();
    EXPECT_EQ(dump.substr(0, 8), "  File  ");
    // Read back from the picture, a blank cell has no colour of its own.
    EXPECT_TRUE(has(dump, "\n\n7777747070707777"));
}

// Clicks are steps of one script that goes on across calls: two clicks on
// the same cell stay apart in time, so the title bar zooms only on a real
// double click.
TEST(ProgramRun, SeparateClicksNeverMakeADoubleClick)
{
    ProgramRun run(sample_main);
    past_banner(run);
    ASSERT_TRUE(run.click(30, 3)) << run.error();
    ASSERT_TRUE(run.click(30, 3)) << run.error();
    EXPECT_TRUE(has(run.row(3), " Sample ")) << run.text();
    ASSERT_TRUE(run.double_click(30, 3)) << run.error();
    EXPECT_TRUE(has(run.row(1), " Sample ")) << run.text();
    EXPECT_FALSE(has(run.row(3), " Sample "));
}

TEST(ProgramRun, StepsThatFailSayWhy)
{
    struct Case {
        const char* lines;
        const char* reason;
        bool still_running;
    };
    const Case cases[] = {
        {"key Nope", "steps:3: unknown key \"Nope\"", true},
        {"expect 0 \"Absent\"", "expect failed: row 0 has no \"Absent\"", true},
        {"click 80 5", "cell 80 5 is outside the 80 x 30 screen", false},
    };
    for (const Case& c : cases) {
        ProgramRun run(sample_main);
        past_banner(run);
        EXPECT_FALSE(run.run(c.lines)) << c.lines;
        EXPECT_TRUE(has(run.error(), c.reason)) << c.lines << ": " << run.error();
        EXPECT_EQ(run.running(), c.still_running) << c.lines;
        if (!c.still_running) {
            EXPECT_EQ(run.exit_code(), hosts::EXIT_USAGE);
        } else {
            // A failed step leaves the program where it was, ready for more.
            EXPECT_TRUE(run.key("Alt+F")) << run.error();
            EXPECT_TRUE(has(run.row(2), "Exit")) << run.text();
        }
    }
}

TEST(ProgramRun, AProgramThatEndsAnswersItsCodeAndTakesNoMoreSteps)
{
    ProgramRun run(sample_main);
    past_banner(run);
    ASSERT_TRUE(run.key("Alt+X")) << run.error();
    EXPECT_FALSE(run.running());
    EXPECT_EQ(run.exit_code(), 0);
    EXPECT_FALSE(run.key("Enter"));
    EXPECT_TRUE(has(run.error(), "already ended"));

    // Checks the program never reached have not passed.
    ProgramRun second(sample_main);
    past_banner(second);
    EXPECT_FALSE(second.run("key Alt+X\nexpect 0 \"File\""));
    EXPECT_TRUE(has(second.error(), "the program ended before this check")) << second.error();
}

TEST(ProgramRun, HaltRunTimeErrorsAndTheDriversRefusalEndTheRunOnly)
{
    {
        ProgramRun run(sample_main);
        past_banner(run);
        ASSERT_TRUE(run.key("h")) << run.error();
        EXPECT_FALSE(run.running());
        EXPECT_EQ(run.exit_code(), 7);
    }
    {
        ProgramRun run(sample_main);
        past_banner(run);
        ASSERT_TRUE(run.key("e")) << run.error();
        EXPECT_EQ(run.exit_code(), RTE_COLLECTION_INDEX);
    }
    {
        pc::MachineConfig config = corvane::testing::run_config();
        config.adapter = pc::AdapterKind::CGA;
        ProgramRun run(sample_main, config);
        EXPECT_FALSE(run.running());
        EXPECT_EQ(run.exit_code(), 255);
        EXPECT_TRUE(has(run.text(), "That mode not supported in COGRAPH yet")) << run.text();
    }
}

// A test may end with the program deep in a modal dialog; the next run
// still finds a framework as a fresh program would.
TEST(ProgramRun, AProgramLeftRunningIsStoppedAndTheNextRunStartsClean)
{
    for (int i = 0; i < 2; ++i) {
        ProgramRun run(sample_main);
        past_banner(run);
        ASSERT_TRUE(run.key("d")) << run.error();
        ASSERT_TRUE(has(run.text(), "Question")) << run.text();
    }
    ProgramRun run(sample_main);
    past_banner(run);
    EXPECT_FALSE(has(run.text(), "Question"));
    ASSERT_TRUE(run.key("Alt+X")) << run.error();
    EXPECT_EQ(run.exit_code(), 0);
}

} // namespace
