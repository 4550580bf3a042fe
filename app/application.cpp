#include "app/application.h"

#include "core/event_manager.h"
#include "core/history.h"
#include "core/memory.h"
#include "core/screen.h"
#include "core/system_handlers.h"

namespace corvane {

Application::Application() : AppBase(services_first()) {}

Application::~Application()
{
    // The views go while the services they draw and poll through still
    // run; the base destructor then finds nothing left to destroy.
    AppBase::destroy();
    stop_services();
}

AppBase::ServicesStarted Application::services_first()
{
    start_services();
    return {};
}

void Application::start_services()
{
    start_memory();
    // The screen driver may have replaced this entry point.
    start_video();
    start_events();
    start_system_handlers();
    start_history();
}

void Application::stop_services()
{
    stop_history();
    stop_system_handlers();
    stop_events();
    stop_video();
    release_all_cache_buffers();
}

} // namespace corvane
