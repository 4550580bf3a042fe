// Every storable class's load constructor, reached through the registry by
// the type id the input starts with: each object read is stored again and
// the stored form must read back whole and settle to the same bytes; a view
// is put in a window (a window stands alone) on the desktop, drawn and
// given keys; a help topic is laid out. Afterwards every byte of the heap
// is free again.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/app_base.h"
#include "app/desktop.h"
#include "core/keys.h"
#include "demo/demo_app.h"
#include "fuzz/fuzz_demo.h"
#include "help/help_topic.h"
#include "objects/base_object.h"
#include "tests/support/memory_stream.h"
#include "views/globals.h"
#include "views/window.h"

using namespace corvane;
using corvane::testing::MemoryStream;

namespace {

constexpr int MAX_OBJECTS = 8;
constexpr uint16_t KEYS[] = {KEY_TAB, KEY_DOWN, KEY_RIGHT, KEY_PAGE_DOWN, KEY_END, KEY_ENTER, KEY_SHIFT_TAB, KEY_HOME};

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

std::vector<uint8_t> stored(const BaseObject* object)
{
    MemoryStream s;
    s.put(object);
    if (s.status != STREAM_OK)
        fail("a loaded object could not be stored again");
    return s.bytes;
}

// What a loaded object stores must read back whole. Loading may still
// settle a field once more (a viewer without scroll bars keeps an offset
// that only its next load clamps to the file it found), but by the second
// round the stored form must stay as it is.
BaseObject* read_back(const std::vector<uint8_t>& bytes)
{
    MemoryStream back(bytes);
    BaseObject* again = back.get();
    if (!again || back.status != STREAM_OK || back.position != bytes.size())
        fail("the stored form of a loaded object does not read back");
    return again;
}

// Loads read the commands enabled at the time (a button of a disabled
// command comes back disabled), and views that take the focus or give it
// up change them: each load sees the commands the input started with.
void check_round_trip(const BaseObject* object, const CommandSet& commands)
{
    current_commands = commands;
    BaseObject* again = read_back(stored(object));
    std::vector<uint8_t> second = stored(again);
    again->destroy();
    current_commands = commands;
    BaseObject* third = read_back(second);
    if (stored(third) != second)
        fail("a loaded object stored and loaded again keeps changing");
    third->destroy();
}

void use_view(View* v)
{
    Window* w = dynamic_cast<Window*>(v);
    if (!w) {
        w = new Window(Rect(2, 2, 60, 18), "Fuzz", 1);
        if (!w) {
            v->destroy();
            return;
        }
        w->insert(v);
    }
    View* shown = application->valid_view(w);
    if (!shown)
        return;
    desktop->insert(shown);
    application->redraw();
    for (uint16_t key : KEYS) {
        Event e;
        e.what = EVT_KEY_DOWN;
        e.key.key_code = key;
        shown->handle_event(e);
    }
    application->redraw();
    shown->destroy();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::start_input();
    const CommandSet commands = current_commands;
    {
        MemoryStream s(std::vector<uint8_t>(data, data + size));
        for (int i = 0; i < MAX_OBJECTS && s.status == STREAM_OK; ++i) {
            BaseObject* object = s.get();
            if (!object)
                break;
            check_round_trip(object, commands);
            current_commands = commands;
            if (auto* v = dynamic_cast<View*>(object)) {
                use_view(v);
                continue;
            }
            if (auto* topic = dynamic_cast<HelpTopic*>(object))
                fuzz::lay_out(*topic);
            object->destroy();
        }
    }
    current_commands = commands;
    fuzz::finish_input("objects");
    return 0;
}
