// codemo's entry on the host: the launcher parses the options, builds the
// chosen host and the PC, and runs the program inside it.
#include "hosts/common/launcher.h"
#include "hosts/headless/headless_host.h"
#include "hosts/terminal/terminal_host.h"
#ifdef CORVANE_HAVE_SDL
#include "hosts/sdl/sdl_host.h"
#endif

// Until the demonstration application is in, codemo runs the platform's
// own text demo.
#if __has_include("demo/program.h")
#include "demo/program.h"
namespace {
constexpr hosts::ProgramMain PROGRAM = codemo::program_main;
}
#else
#include "hosts/common/text_demo.h"
namespace {
constexpr hosts::ProgramMain PROGRAM = hosts::text_demo_main;
}
#endif

int main(int argc, char** argv)
{
    hosts::HostFactories factories;
    factories.headless = hosts::make_headless_host;
    factories.terminal = hosts::make_terminal_host;
#ifdef CORVANE_HAVE_SDL
    factories.sdl = hosts::make_sdl_host;
#endif
    return hosts::launch(argc, argv, factories, PROGRAM);
}
