// codemo's entry on the host: the launcher parses the options, builds the
// chosen host and the PC, and runs the program inside it.
#include "hosts/common/launcher.h"
#include "hosts/headless/headless_host.h"

#if __has_include("demo/program.h")
#include "demo/program.h"
#else
#include "hosts/common/text_demo.h"
#endif
#if __has_include("hosts/terminal/terminal_host.h")
#include "hosts/terminal/terminal_host.h"
#define CODEMO_HAVE_TERMINAL 1
#endif
#if defined(CORVANE_HAVE_SDL) && __has_include("hosts/sdl/sdl_host.h")
#include "hosts/sdl/sdl_host.h"
#define CODEMO_HAVE_SDL 1
#endif

int main(int argc, char** argv)
{
    hosts::HostFactories factories;
    factories.headless = hosts::make_headless_host;
#ifdef CODEMO_HAVE_TERMINAL
    factories.terminal = hosts::make_terminal_host;
#endif
#ifdef CODEMO_HAVE_SDL
    factories.sdl = hosts::make_sdl_host;
#endif
#if __has_include("demo/program.h")
    return hosts::launch(argc, argv, factories, codemo::program_main);
#else
    return hosts::launch(argc, argv, factories, hosts::text_demo_main);
#endif
}
