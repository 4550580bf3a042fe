// codemo's entry on the host: the launcher parses the options, builds the
// chosen host and the PC, and runs the program inside it.
#include "hosts/common/launcher.h"
#include "hosts/headless/headless_host.h"
#include "hosts/terminal/terminal_host.h"
#ifdef CORVANE_HAVE_SDL
#include "hosts/sdl/sdl_host.h"
#endif

#include "demo/program.h"

int main(int argc, char** argv)
{
    hosts::HostFactories factories;
    factories.headless = hosts::make_headless_host;
    factories.terminal = hosts::make_terminal_host;
#ifdef CORVANE_HAVE_SDL
    factories.sdl = hosts::make_sdl_host;
#endif
    return hosts::launch(argc, argv, factories, codemo::program_main);
}
