/*
 * Builds the root group and the screen helpers that view tests run on. Events reach a test through
 * the root group: it hands out a posted event first, then polls the mouse, then the keyboard, and
 * counts the polls that found nothing. The cell helpers go straight to the text buffer, so a test
 * sees what the views stored there. The framework must be started before the root group is
 * created, since the group takes the screen image as its cache.
 */
#include "tests/views/views_fixture.h"

#include "core/event_manager.h"
#include "core/heap.h"
#include "core/memory.h"
#include "core/screen.h"
#include "core/system_handlers.h"
#include "platform/pc.h"
#include "views/write_engine.h"

namespace corvane::testing {

TestApp::TestApp() : ViewGroup(Rect(0, 0, SCREEN_COLUMNS, SCREEN_ROWS))
{
    state = STATE_VISIBLE | STATE_SELECTED | STATE_FOCUSED | STATE_MODAL | STATE_EXPOSED;
    options = 0;
    cache = screen_image();
}

void TestApp::get_event(Event& event)
{
    if (pending.what != EVT_NOTHING) {
        event = pending;
        pending.clear();
        return;
    }
    poll_mouse_event(event);
    if (event.what != EVT_NOTHING)
        return;
    // The BIOS keyboard service idles the machine when no key waits, which
    // is where the test's script runs.
    poll_key_event(event);
    if (event.what == EVT_NOTHING)
        ++idles;
}

void TestApp::put_event(const Event& event)
{
    // There is a single slot, so a second post before the next get_event replaces the first.
    pending = event;
}

Fill::Fill(const Rect& bounds, char ch_, uint8_t attr_) : View(bounds), ch(ch_), attr(attr_) {}

void Fill::draw()
{
    ++draws;
    DrawBuffer b;
    b.fill(make_cell(static_cast<uint8_t>(ch), attr));
    write_row(0, 0, size.x, size.y, b);
}

ViewsTest::ViewsTest()
{
    support::start_framework_on_text_screen();
    steps_.attach(host(), "views");
    app = new TestApp();
}

ViewsTest::~ViewsTest()
{
    // Teardown must not run another script step, so the wait hook goes before the views do.
    host().on_wait = nullptr;
    if (app)
        app->destroy();
    stop_events();
    modal_top = nullptr;
}

uint16_t ViewsTest::cell(int x, int y)
{
    // A cell is two bytes, stored row by row: (3, 1) is cell 83, at 0xB8000 + 166.
    return pc::peek16(TEXT_BUFFER + 2u * static_cast<uint32_t>(y * SCREEN_COLUMNS + x));
}

uint8_t ViewsTest::attr_at(int x, int y)
{
    return cell_attr(cell(x, y));
}

std::string ViewsTest::text(int x, int y, int width)
{
    std::string s;
    for (int i = 0; i < width; ++i)
        s += static_cast<char>(cell_char(cell(x + i, y)));
    return s;
}

std::vector<uint16_t> ViewsTest::snapshot()
{
    std::vector<uint16_t> cells;
    for (int y = 0; y < SCREEN_ROWS; ++y)
        for (int x = 0; x < SCREEN_COLUMNS; ++x)
            cells.push_back(cell(x, y));
    return cells;
}

void ViewsTest::clear_screen(uint16_t value)
{
    for (uint32_t i = 0; i < SCREEN_COLUMNS * SCREEN_ROWS; ++i)
        pc::poke16(TEXT_BUFFER + 2 * i, value);
}

void ViewsTest::mouse_to_cell(int x, int y)
{
    support::mouse_to_text_cell(machine(), x, y);
}

void ViewsTest::mouse_press(int button, bool down)
{
    support::mouse_button(machine(), button, down);
}

} // namespace corvane::testing
