/*
 * Runs the demo inside the test process and feeds it input from a queue: each time the program
 * waits, the host takes one step off the front and runs it. Starting the demo resets the program
 * state, queues the banner's key ahead of the caller's steps and builds the application, which
 * uses them up. The fixture wraps a test in this start and the matching stop.
 */
#include "tests/demo/demo_fixture.h"

#include <gtest/gtest.h>

#include "app/framework_globals.h"
#include "core/event_manager.h"
#include "core/heap.h"
#include "core/runtime.h"
#include "core/screen.h"
#include "core/system_handlers.h"
#include "demo/demo_palettes.h"
#include "demo/program.h"
#include "graphics/cograph.h"
#include "hosts/common/screen_text.h"
#include "objects/type_registry.h"
#include "tests/support/machine_fixture.h"
#include "views/globals.h"

namespace codemo::demo_test {

using namespace corvane;

namespace {
// A program still waiting after this many polls waits for a step the test never queued.
constexpr int MAX_WAITS = 1000;
}

void StepHost::wait_for_input(pc::Machine& machine, int)
{
    ASSERT_LT(++waits, MAX_WAITS) << "the program kept waiting for input";
    if (!steps.empty()) {
        // Taken off the queue before it runs, because a step may queue further steps or cause
        // another wait, which must find the next step in front.
        Step step = std::move(steps.front());
        steps.pop_front();
        step(machine);
    }
}

std::string screen_text(pc::Machine& machine)
{
    hosts::ScreenText screen = hosts::capture_screen(machine);
    std::string text;
    for (int row = 0; row < screen.rows; ++row)
        text += hosts::screen_row_utf8(screen, row) + "\n";
    return text;
}

Step read_and_close(std::string& seen)
{
    return [&seen](pc::Machine& m) {
        seen = screen_text(m);
        support::tap_key(m, SCAN_ENTER);
    };
}

DemoApp* start_demo(StepHost& host, std::deque<Step> while_starting)
{
    restart_program_state();
    // The banner waits for a key.
    host.steps.push_back([](pc::Machine& m) { support::tap_key(m, SCAN_ENTER); });
    for (Step& s : while_starting)
        host.steps.push_back(std::move(s));
    auto* app = new DemoApp;
    EXPECT_TRUE(host.steps.empty()) << "the banner and the start took their steps";
    return app;
}

void stop_demo(DemoApp* app)
{
    delete app;
    // The global outlives the application, so it is cleared to keep an old pointer from reaching
    // the next test.
    modal_top = nullptr;
}

DemoAppFixture::DemoAppFixture(const pc::MachineConfig& config) : machine_(config, &host_)
{
    app_ = start_demo(host_);
}

DemoAppFixture::~DemoAppFixture()
{
    stop_demo(app_);
}

void DemoAppFixture::command(uint16_t command)
{
    Event e;
    e.what = EVT_COMMAND;
    e.message.command = command;
    // A dialog the command opens runs within this call, so its steps must be queued beforehand.
    app_->handle_event(e);
    EXPECT_EQ(e.what, EVT_NOTHING) << "command " << command << " was not taken";
}

} // namespace codemo::demo_test
