// The desk accessories on a fresh PC in colour text mode: the base
// application with its desktop on rows 1-23 of the 80 x 25 screen, cells
// read back from the text buffer, events handed to the application as the
// main loop would, and a script of mouse and key steps that run, one each,
// whenever the program waits for input (inside a mouse drag as well).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/app_base.h"
#include "core/event.h"
#include "tests/support/machine_fixture.h"

namespace codemo::testing {

class AccessoryTest : public support::MachineFixture {
protected:
    AccessoryTest();
    ~AccessoryTest() override;

    static uint16_t cell(int x, int y);
    static uint8_t attr_at(int x, int y) { return static_cast<uint8_t>(cell(x, y) >> 8); }
    // The character bytes of a run of cells.
    static std::string text(int x, int y, int width);

    // A key event routed from the application down, past the status line.
    void press(uint16_t key_code);

    // Steps of the script, each run at one wait for input.
    void step(std::function<void()> s) { steps_.add(std::move(s)); }
    void mouse_step(int x, int y);
    void button_step(bool down);
    void click_steps(int x, int y);
    // Fetches and routes the application's events until the script is done.
    void run_script();

    corvane::AppBase* app = nullptr;

private:
    support::StepScript steps_;
};

corvane::Event key_event(uint16_t key_code);

} // namespace codemo::testing
