#include "demo/program.h"

#include <new>

#include "app/framework_globals.h"
#include "core/event_manager.h"
#include "core/heap.h"
#include "core/runtime.h"
#include "core/screen.h"
#include "core/system_handlers.h"
#include "demo/demo_app.h"
#include "demo/demo_palettes.h"
#include "demo/saved_vectors.h"
#include "graphics/cograph.h"

namespace codemo {

namespace {

// The application is a static object, not a heap one; it is built here
// rather than before the program starts, once the modules below are up.
alignas(DemoApp) unsigned char app_storage[sizeof(DemoApp)];

// The event-and-video module's exit routine: whichever way the program
// ends, the hooks and the mouse callback are removed before DOS takes over.
void stop_event_services()
{
    corvane::stop_system_handlers();
    corvane::stop_events();
}

} // namespace

int program_main()
{
    save_startup_vectors();

    corvane::init_video_module();
    corvane::detect_mouse();
    corvane::add_exit_routine(stop_event_services);
    corvane::init_cograph_module();

    auto* app = ::new (static_cast<void*>(app_storage)) DemoApp;
    app->run();
    // Destroyed, not freed: the storage is static.
    app->~DemoApp();
    return 0;
}

void restart_program_state()
{
    corvane::reset_framework_globals();
    reset_demo_palettes();
    window_counter = 1;
    corvane::init_heap();
    corvane::init_video_module();
    corvane::detect_mouse();
    corvane::init_cograph_module();
}

} // namespace codemo
