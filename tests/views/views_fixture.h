// A small desktop for the view tests: a fresh PC with a virtual clock, the
// heap, the event manager on the real keyboard and mouse driver, text mode
// 3 with direct stores into the buffer at 0xB8000, and a root group that
// plays the application (its image is the screen, its events come from
// the event manager, and idling runs the next step of a script).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/draw_buffer.h"
#include "tests/support/framework_start.h"
#include "tests/support/machine_fixture.h"
#include "views/view.h"
#include "views/view_group.h"

namespace corvane::testing {

inline constexpr uint32_t TEXT_BUFFER = 0xB8000;
inline constexpr int SCREEN_COLUMNS = 80;
inline constexpr int SCREEN_ROWS = 25;

// The root of a test's view tree.
class TestApp : public ViewGroup {
public:
    TestApp();
    void get_event(Event& event) override;
    void put_event(const Event& event) override;

    Event pending;
    int idles = 0;
};

// A view that paints its rectangle with one character and attribute and
// counts how often it drew.
class Fill : public View {
public:
    Fill(const Rect& bounds, char ch, uint8_t attr);
    void draw() override;

    char ch;
    uint8_t attr;
    int draws = 0;
};

class ViewsTest : public support::MachineFixture {
protected:
    ViewsTest();
    ~ViewsTest() override;

    // Screen cells, read back from the text buffer.
    static uint16_t cell(int x, int y);
    static uint8_t attr_at(int x, int y);
    static std::string text(int x, int y, int width);
    static std::vector<uint16_t> snapshot();
    static void clear_screen(uint16_t value = 0x0720);

    // Each time the program idles, the next step runs (moving the mouse,
    // pressing keys); an exhausted script stops a test that waits for ever.
    void script(std::function<void()> step) { steps_.add(std::move(step)); }
    void mouse_to_cell(int x, int y);
    void mouse_press(int button, bool down);

    TestApp* app = nullptr;

private:
    support::StepScript steps_;
};

} // namespace corvane::testing
