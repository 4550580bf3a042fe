// The demo application in the same process, on a fresh PC running the
// graphics driver: its services started as the program's entry starts them,
// the application built past the banner, and a host whose every wait for
// input runs the next step a test queued.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "demo/demo_app.h"
#include "hosts/common/screen_text.h"
#include "platform/machine.h"
#include "tests/support/machine_fixture.h"

namespace codemo::demo_test {

inline constexpr uint16_t SCAN_ENTER = 0x1C;

using Step = std::function<void(pc::Machine&)>;

class StepHost : public pc::Host {
public:
    void wait_for_input(pc::Machine& machine, int timeout_ms) override;

    std::deque<Step> steps;
    int waits = 0;
};

// The screen as text, one line per row.
std::string screen_text(pc::Machine& machine);

// A step for a box that waits: what the screen shows goes to `seen`, then Enter.
Step read_and_close(std::string& seen);

// Resets and starts the services on the current machine and builds the
// demo, pressing Enter on the banner; `stop_demo` takes it down again.
// The steps `while_starting` run after the banner, while the program opens
// the files of its command line.
DemoApp* start_demo(StepHost& host, std::deque<Step> while_starting = {});
void stop_demo(DemoApp* app);

// The demo on a PC built from `config` (a virtual clock, so that nothing
// moves on its own), for tests of what its commands open.
class DemoAppFixture : public ::testing::Test {
protected:
    explicit DemoAppFixture(const pc::MachineConfig& config = support::test_config());
    ~DemoAppFixture() override;

    // The command handed to the application as a menu would; it must be taken.
    void command(uint16_t command);
    hosts::ScreenText screen() { return hosts::capture_screen(machine_); }

    StepHost host_;
    pc::Machine machine_;
    DemoApp* app_ = nullptr;
};

} // namespace codemo::demo_test
