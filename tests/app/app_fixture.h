// An application on a fresh PC in colour text mode: the heap, the memory
// reserve and the event manager on the real keyboard and mouse driver,
// cells stored straight into the text buffer, and a script of steps that
// run, one each, whenever the program idles for input.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "app/app_base.h"
#include "tests/support/machine_fixture.h"

namespace corvane::testing {

inline constexpr int SCREEN_COLUMNS = 80;
inline constexpr int SCREEN_ROWS = 25;

// The base application, counting the idle steps. The fixture makes its
// views once it is built, so that a test's own class can supply them.
class TestApp : public AppBase {
public:
    void idle() override;
    void out_of_memory() override { ++out_of_memory_calls; }

    int idles = 0;
    int out_of_memory_calls = 0;
};

class AppTest : public support::MachineFixture {
protected:
    AppTest();
    ~AppTest() override;

    // Makes the views of `a`, or of a new TestApp, as `app` (the fixture
    // destroys it).
    void start_app(TestApp* a = nullptr);

    static uint16_t cell(int x, int y);
    static std::string text(int x, int y, int width);

    // A key code in the BIOS buffer, as the keyboard interrupt leaves it.
    static void push_key(uint16_t key_code);
    void mouse_to_cell(int x, int y);
    void mouse_press(bool down);

    void script(std::function<void()> step) { steps_.add(std::move(step)); }

    TestApp* app = nullptr;

private:
    support::StepScript steps_;
};

// Events made by hand.
Event key_event(uint16_t key_code);
Event command_event(uint16_t command, void* info = nullptr);

} // namespace corvane::testing
