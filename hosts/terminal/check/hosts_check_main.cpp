// The hosts check program: the launcher's options and hosts around the
// small graphics program, so every host can be tried without the demo.
#include "hosts/common/launcher.h"
#include "hosts/headless/headless_host.h"
#include "hosts/terminal/check/video_check.h"
#include "hosts/terminal/terminal_host.h"
#ifdef CORVANE_HAVE_SDL
#include "hosts/sdl/sdl_host.h"
#endif

int main(int argc, char** argv)
{
    hosts::HostFactories factories;
    factories.headless = hosts::make_headless_host;
    factories.terminal = hosts::make_terminal_host;
#ifdef CORVANE_HAVE_SDL
    factories.sdl = hosts::make_sdl_host;
#endif
    return hosts::launch(argc, argv, factories, hosts::video_check_main);
}
