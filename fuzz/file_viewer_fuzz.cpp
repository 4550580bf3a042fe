// A text file as the file viewer shows it: the input is a file of the
// demo's folder, opened in a viewer window as File › Open would, scrolled
// to its ends and across, zoomed, drawn and closed. Afterwards every byte
// of the heap is free again.
#include <cstdio>
#include <cstdlib>

#include "app/app_base.h"
#include "app/desktop.h"
#include "core/heap.h"
#include "core/keys.h"
#include "demo/file_window.h"
#include "fuzz/fuzz_demo.h"
#include "views/commands.h"

using namespace corvane;

namespace {

constexpr uint16_t KEYS[] = {KEY_END, KEY_PAGE_DOWN, KEY_DOWN, KEY_CTRL_PAGE_DOWN, KEY_RIGHT, KEY_CTRL_RIGHT,
                             KEY_PAGE_UP, KEY_HOME, KEY_CTRL_PAGE_UP, KEY_LEFT, KEY_UP};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::demo();
    static size_t used_before = heap_census().used_bytes;
    fuzz::start_input();
    fuzz::write_demo_file("VIEWED.TXT", data, size);
    if (View* w = application->valid_view(new codemo::FileWindow("C:\\VIEWED.TXT"))) {
        desktop->insert(w);
        for (uint16_t key : KEYS) {
            Event e;
            e.what = EVT_KEY_DOWN;
            e.key.key_code = key;
            w->handle_event(e);
        }
        Event zoom;
        zoom.what = EVT_COMMAND;
        zoom.message.command = CMD_ZOOM;
        zoom.message.info = nullptr;
        w->handle_event(zoom);
        application->redraw();
    }
    fuzz::close_windows();
    HeapCensus census = heap_census();
    if (!census.fault.empty() || census.used_bytes != used_before) {
        std::fprintf(stderr, "fuzz: the heap does not balance after the viewer (%zu bytes in use, %zu before): %s\n",
                     census.used_bytes, used_before, census.fault.c_str());
        std::abort();
    }
    return 0;
}
