// The desktop file as Options › Retrieve desktop reads it: the input is
// "CODEMO.DSK" in the demo's folder. Whatever it holds, the windows it
// yields are fitted, drawn, tiled and cascaded, given keys, saved again and
// closed, and then every byte of the heap they took is free once more.
#include "app/app_base.h"
#include "app/backdrop.h"
#include "app/desktop.h"
#include "core/keys.h"
#include "demo/demo_app.h"
#include "demo/demo_commands.h"
#include "demo/desktop_file.h"
#include "fuzz/fuzz_demo.h"
#include "views/commands.h"

using namespace corvane;

namespace {

// Keys the accessories and the viewer answer to, then the next window.
constexpr uint16_t KEYS[] = {KEY_TAB, KEY_DOWN, KEY_RIGHT, KEY_PAGE_DOWN, KEY_END, KEY_ENTER, '5', '*', '='};
constexpr int WINDOWS_TRIED = 3;

void press_keys()
{
    for (int w = 0; w < WINDOWS_TRIED; ++w) {
        for (uint16_t key : KEYS) {
            Event e;
            e.what = EVT_KEY_DOWN;
            e.key.key_code = key;
            fuzz::demo().handle_event(e);
        }
        fuzz::command(CMD_NEXT);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::start_input();
    fuzz::write_demo_file(std::string(codemo::DESKTOP_FILE_NAME), data, size);
    fuzz::command(codemo::CMD_RETRIEVE_DESKTOP);
    fuzz::command(codemo::CMD_TILE);
    fuzz::command(codemo::CMD_CASCADE);
    press_keys();
    application->redraw();
    fuzz::command(codemo::CMD_SAVE_DESKTOP);
    fuzz::finish_input("desktop file");
    return 0;
}
