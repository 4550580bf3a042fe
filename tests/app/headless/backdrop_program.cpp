// The smallest application on the host: the framework's own desktop with
// an empty menu bar and status line, ended by Esc. The application tests
// run it headless and look at its screen dump.
#include "app/application.h"
#include "core/event_manager.h"
#include "core/keys.h"
#include "core/screen.h"
#include "graphics/cograph.h"
#include "hosts/common/launcher.h"
#include "hosts/headless/headless_host.h"

namespace {

class BackdropApp : public corvane::Application {
public:
    BackdropApp() { make_views(); }

    void handle_event(corvane::Event& event) override
    {
        // The base status line has no keys, so Esc stands in for a quit key.
        if (event.what == corvane::EVT_KEY_DOWN && event.key.key_code == corvane::KEY_ESC) {
            event.what = corvane::EVT_COMMAND;
            event.message.command = corvane::CMD_QUIT;
            event.message.info = nullptr;
        }
        Application::handle_event(event);
    }
};

int backdrop_main()
{
    corvane::init_video_module();
    corvane::detect_mouse();
    corvane::init_cograph_module();
    BackdropApp app;
    app.run();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    hosts::HostFactories factories;
    factories.headless = hosts::make_headless_host;
    return hosts::launch(argc, argv, factories, backdrop_main);
}
