// Every host this build has, for a program's entry on the host: headless and
// terminal always, the window when SDL was found (CORVANE_HAVE_SDL is set on
// the executables that link it).
#pragma once

#include "hosts/common/launcher.h"
#include "hosts/headless/headless_host.h"
#include "hosts/terminal/terminal_host.h"
#ifdef CORVANE_HAVE_SDL
#include "hosts/sdl/sdl_host.h"
#endif

namespace hosts {

inline HostFactories all_host_factories()
{
    HostFactories factories;
    factories.headless = make_headless_host;
    factories.terminal = make_terminal_host;
#ifdef CORVANE_HAVE_SDL
    factories.sdl = make_sdl_host;
#endif
    return factories;
}

} // namespace hosts
