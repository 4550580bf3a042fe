/*
 * Sets up in a fixed order: the heap and memory reserve first, then the globals, then the screen
 * description and its cells, and mouse detection and events last.
 */
#include "tests/support/framework_start.h"

#include <cstdint>

#include "core/event_manager.h"
#include "core/heap.h"
#include "core/memory.h"
#include "core/screen.h"
#include "core/system_handlers.h"
#include "platform/pc.h"
#include "views/globals.h"

namespace support {

namespace {
constexpr uint32_t TEXT_BUFFER = 0xB8000;
constexpr int TEXT_COLUMNS = 80;
constexpr int TEXT_ROWS = 25;
}

using namespace corvane;

void start_framework_on_text_screen()
{
    init_heap();
    start_memory();
    reset_view_globals();
    reset_event_manager();
    reset_system_handlers();
    screen_mode = MODE_TEXT_COLOR80;
    screen_width = TEXT_COLUMNS;
    screen_height = TEXT_ROWS;
    // Offset 0 in segment 0xB800 is linear address 0xB8000, the memory cleared below.
    screen_buffer = pc::FarPtr{0, 0xB800};
    retrace_sync = false;
    screen_run_hook = default_screen_run_hook;
    default_cursor_shape = 0x0607;
    // A cell is two bytes, 0x20 for the blank and 0x07 for its attribute.
    for (uint32_t i = 0; i < TEXT_COLUMNS * TEXT_ROWS; ++i)
        pc::poke16(TEXT_BUFFER + 2 * i, 0x0720);
    detect_mouse();
    start_events();
}

} // namespace support
