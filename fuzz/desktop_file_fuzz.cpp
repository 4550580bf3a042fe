// The desktop file as Options › Retrieve desktop reads it: the input is
// "CODEMO.DSK" in the demo's folder. Whatever it holds, the windows it
// yields are fitted, drawn, tiled and cascaded, saved again and closed, and
// then every byte of the heap they took is free once more.
#include <cstdio>
#include <cstdlib>

#include "app/app_base.h"
#include "app/backdrop.h"
#include "app/desktop.h"
#include "core/heap.h"
#include "demo/demo_app.h"
#include "demo/demo_commands.h"
#include "demo/desktop_file.h"
#include "fuzz/fuzz_demo.h"
#include "views/commands.h"

using namespace corvane;

namespace {

void command(uint16_t cmd)
{
    Event e;
    e.what = EVT_COMMAND;
    e.message.command = cmd;
    e.message.info = nullptr;
    fuzz::demo().handle_event(e);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::demo();
    static size_t used_before = heap_census().used_bytes;
    fuzz::start_input();
    fuzz::write_demo_file(std::string(codemo::DESKTOP_FILE_NAME), data, size);
    command(codemo::CMD_RETRIEVE_DESKTOP);
    command(codemo::CMD_TILE);
    command(codemo::CMD_CASCADE);
    application->redraw();
    command(codemo::CMD_SAVE_DESKTOP);
    fuzz::close_windows();
    HeapCensus census = heap_census();
    if (!census.fault.empty() || census.used_bytes != used_before) {
        std::fprintf(stderr, "fuzz: the heap does not balance after the desktop file (%zu bytes in use, %zu before): %s\n",
                     census.used_bytes, used_before, census.fault.c_str());
        std::abort();
    }
    return 0;
}
