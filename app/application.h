// The application a program derives from: the view side of AppBase plus
// the framework's services, started before the views are built and stopped
// after they are gone, each in its fixed order.
#pragma once

#include "app/app_base.h"

namespace corvane {

class Application : public AppBase {
public:
    // Starts the services, then builds the application group.
    Application();
    // Destroys the views, then stops the services in reverse order.
    ~Application() override;

    // The memory reserve, video, events and the system handlers, in the
    // order they depend on each other. Start-up and shutdown use these; so
    // does a command shell, which lends the machine to another program.
    static void start_services();
    static void stop_services();

private:
    static ServicesStarted services_first();
};

} // namespace corvane
