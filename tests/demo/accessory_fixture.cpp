/*
 * Builds the base application on a text screen for each test and takes it down again afterwards.
 * The mouse and button helpers merely queue steps; run_script then pumps events through the
 * application, and the queued steps run at its waits for input and cause further events. press
 * bypasses the queue and hands a key straight to the application.
 */
#include "tests/demo/accessory_fixture.h"

#include "core/event_manager.h"
#include "objects/type_registry.h"
#include "platform/pc.h"
#include "tests/support/framework_start.h"
#include "views/globals.h"

namespace codemo::testing {

using namespace corvane;

namespace {
constexpr uint32_t TEXT_BUFFER = 0xB8000;
constexpr int SCREEN_COLUMNS = 80;
}

AccessoryTest::AccessoryTest()
{
    support::start_framework_on_text_screen();
    reset_type_registry();
    steps_.attach(host(), "accessory");
    app = new AppBase();
    app->make_views();
}

AccessoryTest::~AccessoryTest()
{
    // A step that never ran holds checks that never ran.
    EXPECT_TRUE(steps_.empty()) << steps_.size() << " steps of the script were left over";
    // Cut off before app is deleted, so that no later wait can run a step that uses it.
    host().on_wait = nullptr;
    delete app;
    app = nullptr;
    stop_events();
    modal_top = nullptr;
    reset_type_registry();
}

uint16_t AccessoryTest::cell(int x, int y)
{
    return pc::peek16(TEXT_BUFFER + 2u * static_cast<uint32_t>(y * SCREEN_COLUMNS + x));
}

std::string AccessoryTest::text(int x, int y, int width)
{
    std::string s;
    for (int i = 0; i < width; ++i)
        s += static_cast<char>(cell(x + i, y) & 0xFF);
    return s;
}

void AccessoryTest::press(uint16_t key_code)
{
    Event e = key_event(key_code);
    app->handle_event(e);
}

void AccessoryTest::mouse_step(int x, int y)
{
    step([this, x, y] { support::mouse_to_text_cell(machine(), x, y); });
}

void AccessoryTest::button_step(bool down)
{
    step([this, down] { support::mouse_button(machine(), 0, down); });
}

void AccessoryTest::click_steps(int x, int y)
{
    mouse_step(x, y);
    button_step(true);
    button_step(false);
}

void AccessoryTest::run_script()
{
    auto route_one = [this] {
        Event e;
        app->get_event(e);
        if (e.what != EVT_NOTHING)
            app->handle_event(e);
    };
    // A step leaves the queue when the program waits for input, so fetching events is what moves
    // the script on, even in rounds that yield EVT_NOTHING.
    while (!steps_.empty())
        route_one();
    // A few more rounds deliver what the last step gave.
    for (int i = 0; i < 3; ++i)
        route_one();
}

Event key_event(uint16_t key_code)
{
    Event e;
    e.what = EVT_KEY_DOWN;
    e.key.key_code = key_code;
    return e;
}

} // namespace codemo::testing
