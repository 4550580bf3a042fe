/*
 * Brings up the framework on a text-mode machine, runs an application on it and takes both down
 * again. The constructor starts the services before any view exists; start_app then builds the
 * view tree, the helpers feed in keys and mouse input or read cells back from the text buffer, and
 * the destructor undoes the set-up.
 */
#include "tests/app/app_fixture.h"


#include <cstdio>
#include <cstdlib>

#include "core/event_manager.h"
#include "core/heap.h"
#include "core/memory.h"
#include "core/screen.h"
#include "core/system_handlers.h"
#include "platform/pc.h"
#include "tests/support/framework_start.h"

namespace corvane::testing {

namespace {
constexpr uint32_t TEXT_BUFFER = 0xB8000;
}

void TestApp::idle()
{
    ++idles;
    AppBase::idle();
}

AppTest::AppTest()
{
    support::start_framework_on_text_screen();
    steps_.attach(host(), "application");
}

AppTest::~AppTest()
{
    // Cleared before the application goes, so that a wait during teardown cannot run a step
    // against views being freed. Tests that delete the application themselves set `app` to null,
    // which makes the delete below do nothing.
    host().on_wait = nullptr;
    delete app;
    app = nullptr;
    stop_events();
    modal_top = nullptr;
}

void AppTest::start_app(TestApp* a)
{
    app = a ? a : new TestApp();
    app->make_views();
}

uint16_t AppTest::cell(int x, int y)
{
    return pc::peek16(TEXT_BUFFER + 2u * static_cast<uint32_t>(y * SCREEN_COLUMNS + x));
}

std::string AppTest::text(int x, int y, int width)
{
    std::string s;
    for (int i = 0; i < width; ++i)
        s += static_cast<char>(cell(x + i, y) & 0xFF);
    return s;
}

void AppTest::push_key(uint16_t key_code)
{
    support::push_key_code(key_code);
}

void AppTest::mouse_to_cell(int x, int y)
{
    support::mouse_to_text_cell(machine(), x, y);
}

void AppTest::mouse_press(bool down)
{
    support::mouse_button(machine(), 0, down);
}

Event key_event(uint16_t key_code)
{
    Event e;
    e.what = EVT_KEY_DOWN;
    e.key.key_code = key_code;
    return e;
}

Event command_event(uint16_t command, void* info)
{
    Event e;
    e.what = EVT_COMMAND;
    e.message.command = command;
    e.message.info = info;
    return e;
}

} // namespace corvane::testing
