// A text file as the file viewer shows it: the input is a file of the
// demo's folder, opened in a viewer window as File › Open would, scrolled
// to its ends and across, zoomed, drawn and closed. Afterwards every byte
// of the heap is free again.
#include "app/app_base.h"
#include "app/desktop.h"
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
    fuzz::finish_input("viewer");
    return 0;
}
