// The program's entry on the host: parse the command line into a machine
// configuration, choose and build a host, switch the PC on and run the
// program inside it. Every host shares this, so options mean the same
// everywhere.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "hosts/common/window_options.h"
#include "platform/config.h"
#include "platform/host.h"

namespace hosts {

using ProgramMain = int (*)();

enum class HostKind { SDL, TERMINAL, HEADLESS };

inline constexpr int EXIT_USAGE = 2;  // bad options, a malformed script, a missing host

struct LaunchOptions {
    HostKind host = HostKind::TERMINAL;
    bool host_chosen = false;   // --host was given, so no other host may stand in
    pc::MachineConfig config;   // clock already defaulted for the host (headless: virtual)
    std::string script_path;    // absolute, empty without --script
    std::string script_text;    // the script as read (by launch) from script_path; it parses cleanly
    WindowOptions window;       // for the window host
};

// Builds a host, or says in `error` why it cannot (null then).
using HostFactory = std::function<std::unique_ptr<pc::Host>(const LaunchOptions&, std::string& error)>;

struct HostFactories {
    HostFactory sdl;
    HostFactory terminal;
    // The entry point fills this with hosts::make_headless_host; it is a
    // factory like the others so that the common code need not link it.
    HostFactory headless;
};

// What parsing decided: run, or stop at once with `exit_code` after the
// message (help and version text on stdout, errors on stderr).
struct ParseOutcome {
    bool run = false;
    int exit_code = 0;
    std::string message;
};

// Parses argv (argv[0] is the program) without side effects, so tests can
// check it. `sdl_by_default` says whether the sdl host is the default here
// (a display is available and the sdl host is built in); else terminal.
// What --help says the program does, under its usage line: codemo's by
// default; a program of its own gives its own lines, each ending in '\n'.
inline constexpr std::string_view CODEMO_DESCRIPTION =
    "Runs the Corvane demonstration program on an emulated PC; the files\n"
    "(names or wildcard patterns) are opened at start.\n";

ParseOutcome parse_command_line(int argc, const char* const* argv, bool sdl_by_default, LaunchOptions& options,
                                std::string_view description = CODEMO_DESCRIPTION);

// Parses, reads the script, picks the host (sdl when DISPLAY or
// WAYLAND_DISPLAY is set and an sdl factory exists, else terminal; the
// terminal stands in when no window opens and --host did not ask for
// one), builds the machine, runs `program` and powers off with its return
// value. Returns only when the program never started (bad options or
// script, --help, no such host).
int launch(int argc, char** argv, const HostFactories& factories, ProgramMain program,
           std::string_view description = CODEMO_DESCRIPTION);

} // namespace hosts
