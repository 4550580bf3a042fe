/*
 * Starts an application on the emulated PC for one test, lets queued steps act on it as a user
 * would, and reads the results back from the screen memory. A step runs when the program waits for
 * input, so it has to be queued before the call that will wait: run, or a check that opens a
 * message box. The members share the step queue and the application pointer, and both must be
 * settled before the fixture goes.
 */
#include "tests/dialogs/dialogs_fixture.h"


#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/desktop.h"
#include "core/event_manager.h"
#include "core/heap.h"
#include "core/keys.h"
#include "core/memory.h"
#include "core/screen.h"
#include "dialogs/fixed_text.h"
#include "platform/pc.h"
#include "tests/support/framework_start.h"

namespace corvane::testing {

namespace {
constexpr uint32_t TEXT_BUFFER = 0xB8000;
}

void RecordingDialog::handle_event(Event& event)
{
    // Noted before the base class runs, because handling may consume the event and so change what
    // it is.
    if (event.what & (EVT_COMMAND | EVT_BROADCAST))
        messages.push_back(Message{event.what, event.message.command, event.message.info});
    Dialog::handle_event(event);
    // Outside a modal run the command is left alone, as there is no run to end.
    if (event.what == EVT_COMMAND && event.message.command == CMD_TEST_END && (state & STATE_MODAL)) {
        end_modal(CMD_TEST_END);
        consume_event(event);
    }
}

std::vector<uint16_t> RecordingDialog::commands() const
{
    std::vector<uint16_t> c;
    for (const Message& m : messages)
        if (m.what == EVT_COMMAND)
            c.push_back(m.command);
    return c;
}

bool RecordingDialog::received(uint16_t command) const
{
    for (const Message& m : messages)
        if (m.what == EVT_COMMAND && m.command == command)
            return true;
    return false;
}

DialogTest::DialogTest()
{
    support::start_framework_on_text_screen();
    steps_.attach(host(), "dialog");
    app = new TestApp();
    app->make_views();
}

DialogTest::~DialogTest()
{
    // A step that never ran holds checks that never ran.
    EXPECT_TRUE(steps_.empty()) << steps_.size() << " steps of the script were left over";
    // Cleared before the application is deleted, so that a later wait cannot call back into it.
    host().on_wait = nullptr;
    delete app;
    app = nullptr;
    stop_events();
    modal_top = nullptr;
}

uint16_t DialogTest::cell(int x, int y)
{
    // A cell is two bytes, the character low and the attribute high, row after row: cell (1, 1)
    // lies 2 * (80 + 1) = 162 bytes in.
    return pc::peek16(TEXT_BUFFER + 2u * static_cast<uint32_t>(y * SCREEN_COLUMNS + x));
}

std::string DialogTest::text(int x, int y, int width)
{
    std::string s;
    for (int i = 0; i < width; ++i)
        s += static_cast<char>(cell(x + i, y) & 0xFF);
    return s;
}

std::vector<uint8_t> DialogTest::attrs(int x, int y, int width)
{
    std::vector<uint8_t> a;
    for (int i = 0; i < width; ++i)
        a.push_back(attr_at(x + i, y));
    return a;
}

void DialogTest::key(uint16_t key_code)
{
    support::push_key_code(key_code);
}

void DialogTest::mouse_to_cell(int x, int y)
{
    support::mouse_to_text_cell(machine(), x, y);
}

void DialogTest::mouse_press(bool down)
{
    support::mouse_button(machine(), 0, down);
}

void DialogTest::end_step()
{
    step([this] {
        Event e;
        e.what = EVT_COMMAND;
        e.message.command = CMD_TEST_END;
        app->put_event(e);
    });
}

// DOS function 3Bh takes a zero-terminated path, so the size passed counts the terminator. Carry
// set on return means that DOS refused.
void change_dir(const char* path)
{
    std::string p = path;
    pc::Regs r;
    r.ax = 0x3B00;
    r.host_buffer = p.data();
    r.host_buffer_size = p.size() + 1;
    pc::int86(0x21, r);
    ASSERT_FALSE(r.carry()) << path;
}

// Stops within 16 bytes of the goal, so a request is 17 to 16000 bytes. With 40000 free and 2500
// to keep it asks for 16000, 16000 and 5500, if a block costs just its size.
DialogTest::TakenBlocks DialogTest::take_heap_leaving(size_t keep)
{
    TakenBlocks taken;
    while (heap_free_bytes() > keep + 16) {
        const size_t n = std::min<size_t>(heap_free_bytes() - keep, 16000);
        void* block = heap_get(n);
        EXPECT_NE(block, nullptr);
        if (!block)
            break;
        taken.emplace_back(block, n);
    }
    return taken;
}

void DialogTest::give_back(TakenBlocks& taken)
{
    for (auto& [block, n] : taken)
        heap_free(block, n);
    taken.clear();
}

std::shared_ptr<std::vector<std::string>> DialogTest::expect_boxes(int n)
{
    auto seen = std::make_shared<std::vector<std::string>>();
    for (int i = 0; i < n; ++i) {
        // The text is copied while the box is still up, and the shared list outlives both the step
        // and the caller's frame.
        step([this, seen] {
            auto* box = dynamic_cast<Dialog*>(modal_top);
            View* text = box ? box->first_that([](View* v) { return dynamic_cast<FixedText*>(v) != nullptr; }) : nullptr;
            seen->push_back(text ? std::string(text_of(static_cast<FixedText*>(text)->text)) : "no box");
            key(KEY_ENTER);
        });
    }
    return seen;
}

// A dialog the test has already inserted is not inserted again.
uint16_t DialogTest::run(Dialog* d)
{
    if (!d->owner)
        desktop->insert(d);
    return desktop->exec_view(d);
}

void DialogTest::run_script()
{
    while (!steps_.empty()) {
        Event e;
        app->get_event(e);
        if (e.what != EVT_NOTHING)
            app->handle_event(e);
    }
    // One more round delivers what the last step gave.
    for (int i = 0; i < 3; ++i) {
        Event e;
        app->get_event(e);
        if (e.what != EVT_NOTHING)
            app->handle_event(e);
    }
}

Event key_event(uint16_t key_code)
{
    Event e;
    e.what = EVT_KEY_DOWN;
    e.key.key_code = key_code;
    return e;
}

} // namespace corvane::testing
