/*
 * Turns the command line into a machine configuration and starts the PC with it.
 * parse_command_line fills LaunchOptions and prints nothing: it hands back a ParseOutcome, and
 * launch prints the message and returns the exit code when there is nothing to run. Otherwise
 * launch reads and checks the script, builds the host through its factory, creates the machine on
 * that host, runs the program and powers off with its result. The order matters: bad options and
 * scripts are refused before a window or terminal is taken over.
 */
#include "hosts/common/launcher.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "hosts/common/command_line_options.h"
#include "hosts/common/host_path.h"
#include "hosts/common/script.h"
#include "platform/builtin_drive.h"
#include "platform/clock.h"
#include "platform/machine.h"

namespace hosts {

namespace {

// Segment 0x1800 is byte 0x18000, which is 96 KB, so the smallest PC still leaves 32 KB from there
// up. The error texts below spell out these limits as words, as they do for the dates and the
// scale, so a change here needs the same change there.
constexpr int MIN_MEMORY_KB = 128;  // the program's heap starts at segment 0x1800
constexpr int MAX_MEMORY_KB = 640;
constexpr int FIRST_DATE_YEAR = 1980;  // the years DOS can keep as today's date
constexpr int LAST_DATE_YEAR = 2099;
constexpr int MAX_WINDOW_SCALE = 8;

// The name that messages start with: "/usr/bin/codemo" gives "codemo". A missing or empty argv[0]
// is allowed in C and gets the fixed name.
std::string program_name(const char* argv0)
{
    if (!argv0 || !*argv0)
        return "codemo";
    return std::filesystem::path(argv0).filename().string();
}

// The description has to end in a line break itself; the one added here then leaves an empty line
// before the option list.
std::string usage(const std::string& name, std::string_view description)
{
    return "Usage: " + name + " [options] [files...]\n" + std::string(description) + "\n" + option_list_text();
}

// The nonzero exit code does double duty: it is the process's result and it makes launch print the
// message on stderr instead of stdout.
ParseOutcome fail(const std::string& name, const std::string& message)
{
    return ParseOutcome{false, EXIT_USAGE, name + ": " + message + "\n(" + name + " --help lists the options)\n"};
}

// Takes plain decimal digits, so a sign, a blank or a suffix such as "640K" is refused and callers
// need no check for negative numbers. `value` is written on success and left alone otherwise.
bool parse_int(std::string_view text, int& value)
{
    // Six digits give at most 999999, so the sum below cannot overflow an int.
    if (text.empty() || text.size() > 6)
        return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    value = v;
    return true;
}

// Exactly `count` digits at `at`.
bool parse_digits(std::string_view text, size_t at, size_t count, int& value)
{
    // This length check also protects the callers: once it has passed, a substr that starts right
    // behind the digits is in range and at worst empty, where one beyond the end would throw.
    if (at + count > text.size())
        return false;
    return parse_int(text.substr(at, count), value);
}

// YYYY-MM-DD, then optionally THH:MM and :SS; the day must exist.
bool parse_date(std::string_view text, pc::DateTime& date)
{
    // Parsed into a local copy, so `date` changes only when the whole text is good. A time that is
    // not given keeps the defaults of DateTime.
    pc::DateTime t;
    if (!parse_digits(text, 0, 4, t.year) || text.substr(4, 1) != "-" || !parse_digits(text, 5, 2, t.month)
        || text.substr(7, 1) != "-" || !parse_digits(text, 8, 2, t.day))
        return false;
    // `end` is where the accepted text stops: 10 after the day, 16 after the minutes, 19 after the
    // seconds. "1999-12-31T23:59" is 16 long and passes; one more character has to begin the
    // seconds.
    size_t end = 10;
    if (text.size() > end) {
        if (text[end] != 'T' || !parse_digits(text, end + 1, 2, t.hour) || text.substr(end + 3, 1) != ":"
            || !parse_digits(text, end + 4, 2, t.minute))
            return false;
        end += 6;
        if (text.size() > end) {
            if (text[end] != ':' || !parse_digits(text, end + 1, 2, t.second))
                return false;
            end += 3;
        }
    }
    // Anything left over behind the last accepted part fails here, as does a date outside the
    // years DOS can keep.
    if (end != text.size() || !pc::is_valid_date_time(t) || t.year < FIRST_DATE_YEAR || t.year > LAST_DATE_YEAR)
        return false;
    date = t;
    return true;
}

std::string executable_path(const char* argv0)
{
    // On Linux this link names the running file itself, whatever argv[0] says. Where it cannot be
    // read, argv[0] is taken against the working directory, which misses a program that was found
    // through PATH.
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec)
        return self.string();
    return resolved_path(argv0 ? argv0 : "codemo");
}

const char* host_name(HostKind kind)
{
    switch (kind) {
    case HostKind::SDL: return "sdl";
    case HostKind::TERMINAL: return "terminal";
    case HostKind::HEADLESS: return "headless";
    }
    return "?";
}

bool has_display()
{
    // A variable that is set but empty counts as no display. This looks at the environment alone;
    // whether a server answers shows when the window host is built, and launch has a way out for
    // that.
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

} // namespace

ParseOutcome parse_command_line(int argc, const char* const* argv, bool sdl_by_default, LaunchOptions& options,
                                std::string_view description)
{
    std::string name = program_name(argc > 0 ? argv[0] : nullptr);
    // Starts from the defaults, so nothing of an earlier call stays behind. After a failed parse
    // the options may be half filled; launch uses them only when `run` is true.
    options = LaunchOptions{};
    options.host = sdl_by_default ? HostKind::SDL : HostKind::TERMINAL;
    bool clock_given = false;
    bool options_end = false;

    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i] ? argv[i] : "";
        // The two short forms are rewritten to the long ones, so they are handled in one place
        // below. After "--" they are ordinary arguments of the program.
        if (!options_end && arg == "-h")
            arg = "--help";
        else if (!options_end && arg == "-V")
            arg = "--version";
        // Arguments for the program: whatever does not start with two dashes, and everything after
        // "--". That includes "-" and unknown short options such as "-x", which are passed on and
        // not refused.
        if (options_end || arg.substr(0, 2) != "--") {
            options.config.arguments.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            options_end = true;
            continue;
        }
        // Split at the first '=', so a value may contain more of them, as a path can. "--host"
        // without '=' has an empty value, which the checks below refuse like a wrong one.
        size_t eq = arg.find('=');
        std::string_view key = arg.substr(0, eq);
        std::string_view value = eq == std::string_view::npos ? std::string_view{} : arg.substr(eq + 1);
        bool has_value = eq != std::string_view::npos;
        // Names the option and quotes the value as typed, for example: bad value for --scale: "9"
        // (expected a whole number from 1 to 8).
        auto bad_value = [&](const char* expected) {
            return fail(name, "bad value for " + std::string(key) + ": \"" + std::string(value) + "\" (expected "
                                  + expected + ")");
        };

        // Options that take no value test has_value, so "--help=x" falls through to the unknown
        // option at the end. Arguments are read in order: a bad option before --help is reported
        // instead of the help.
        if (key == "--help" && !has_value) {
            return ParseOutcome{false, 0, usage(name, description)};
        } else if (key == "--version" && !has_value) {
            return ParseOutcome{false, 0, name + " " + CORVANE_VERSION + "\n"};
        } else if (key == "--host") {
            if (value == "sdl")
                options.host = HostKind::SDL;
            else if (value == "terminal")
                options.host = HostKind::TERMINAL;
            else if (value == "headless")
                options.host = HostKind::HEADLESS;
            else
                return bad_value("sdl, terminal or headless");
            options.host_chosen = true;
        } else if (key == "--scaling") {
            if (value == "fit")
                options.window.scaling = Scaling::FIT;
            else if (value == "integer")
                options.window.scaling = Scaling::INTEGER;
            else
                return bad_value("fit or integer");
        } else if (key == "--scale") {
            int scale = 0;
            if (!parse_int(value, scale) || scale < 1 || scale > MAX_WINDOW_SCALE)
                return bad_value("a whole number from 1 to 8");
            options.window.scale = scale;
        } else if (key == "--fullscreen" && !has_value) {
            options.window.fullscreen = true;
        } else if (key == "--adapter") {
            if (value == "vga")
                options.config.adapter = pc::AdapterKind::VGA;
            else if (value == "ega")
                options.config.adapter = pc::AdapterKind::EGA;
            else if (value == "cga")
                options.config.adapter = pc::AdapterKind::CGA;
            else if (value == "mda")
                options.config.adapter = pc::AdapterKind::MDA;
            else if (value == "hercules")
                options.config.adapter = pc::AdapterKind::HERCULES;
            else
                return bad_value("vga, ega, cga, mda or hercules");
        } else if (key == "--mouse") {
            if (value != "none")
                return bad_value("none");
            options.config.mouse_present = false;
        } else if (key == "--script") {
            if (value.empty())
                return bad_value("a file name");
            // Resolved now; launch also passes this path as the script's name, so error messages
            // show it in full.
            options.script_path = resolved_path(std::string(value));
        } else if (key == "--clock") {
            if (value == "virtual")
                options.config.clock = pc::ClockKind::VIRTUAL;
            else if (value == "real")
                options.config.clock = pc::ClockKind::REAL;
            else
                return bad_value("virtual or real");
            clock_given = true;
        } else if (key == "--date") {
            pc::DateTime date;
            if (!parse_date(value, date))
                return bad_value("a date and time YYYY-MM-DD[THH:MM[:SS]] from 1980 to 2099");
            options.config.date = date;
        } else if (key == "--memory") {
            int kb = 0;
            if (!parse_int(value, kb))
                return bad_value("a number of KB");
            // A number outside the range gets a message of its own, apart from text that is no
            // number. Both limits are allowed values.
            if (kb < MIN_MEMORY_KB || kb > MAX_MEMORY_KB)
                return fail(name, "--memory must be between 128 and 640 KB, not " + std::string(value));
            options.config.memory_kb = kb;
        } else if (key == "--mount") {
            // The shortest accepted form is a letter, a colon and one character, such as "D:." for
            // the working directory. The cast matters because isalpha is undefined for negative
            // char values.
            if (value.size() < 3 || value[1] != ':' || !std::isalpha(static_cast<unsigned char>(value[0])))
                return bad_value("D:DIR");
            pc::Mount mount;
            mount.drive = static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])));
            // The letter is already upper case here, so "b:" and "B:" are refused alike, and the
            // search for a drive mounted twice needs no case handling.
            if (mount.drive < 'C')
                return fail(name, std::string("--mount: ") + mount.drive + ": is a diskette drive; folders go on C: to Y:");
            if (mount.drive == 'A' + pc::DRIVE_BUILT_IN)
                return fail(name, "--mount: Z: is the PC's own drive, which holds its command interpreter; folders go on C: to Y:");
            mount.host_dir = resolved_path(std::string(value.substr(2)));
            std::error_code ec;
            // The form with an error code does not throw: a missing or unreadable folder simply
            // gives false and ends in the message.
            if (!std::filesystem::is_directory(mount.host_dir, ec))
                return fail(name, "--mount: " + mount.host_dir + " is not a folder");
            // Other options may be repeated and the last one counts; a second folder on the same
            // drive is an error, since it would be unclear which one the user meant.
            for (const pc::Mount& m : options.config.mounts) {
                if (m.drive == mount.drive)
                    return fail(name, std::string("--mount: drive ") + mount.drive + ": is mounted twice");
            }
            options.config.mounts.push_back(std::move(mount));
        } else if (key == "--floppies") {
            int n = 0;
            if (!parse_int(value, n) || n > 2)
                return bad_value("0, 1 or 2");
            options.config.floppy_drives = n;
        } else if (key == "--dos-version") {
            if (value == "2")
                options.config.dos_version_major = 2;
            else if (value == "5")
                options.config.dos_version_major = 5;
            else
                return bad_value("2 or 5");
        } else if (key == "--shell") {
            if (value == "builtin")
                options.config.shell = pc::ShellKind::BUILT_IN;
            else if (value == "host")
                options.config.shell = pc::ShellKind::HOST;
            else
                return bad_value("builtin or host");
        } else {
            return fail(name, "unknown option " + std::string(arg));
        }
    }

    // The host's shell takes over the terminal codemo runs in; a window
    // has none to lend it, and would stand frozen while it ran.
    if (options.config.shell == pc::ShellKind::HOST && options.host == HostKind::SDL)
        return fail(name, "--shell=host runs the host's shell in the terminal, which the window host has not got; "
                          "use it with --host=terminal");
    // The default clock depends on the host, and --host may come after --clock or not at all, so
    // this waits until the loop has seen every argument. The shell check above waits for the same
    // reason.
    if (!clock_given)
        options.config.clock = options.host == HostKind::HEADLESS ? pc::ClockKind::VIRTUAL : pc::ClockKind::REAL;
    options.config.program_path = executable_path(argc > 0 ? argv[0] : nullptr);
    return ParseOutcome{true, 0, {}};
}

int launch(int argc, char** argv, const HostFactories& factories, ProgramMain program, std::string_view description)
{
    // Worked out again here because the messages below are launch's own and need the name too.
    std::string name = program_name(argc > 0 ? argv[0] : nullptr);
    LaunchOptions options;
    // The window is the default only when a display seems present and its factory is filled in; an
    // empty std::function tests as false.
    ParseOutcome outcome = parse_command_line(argc, argv, has_display() && factories.sdl, options, description);
    if (!outcome.run) {
        std::fputs(outcome.message.c_str(), outcome.exit_code == 0 ? stdout : stderr);
        return outcome.exit_code;
    }
    // The script is read once, here, and a malformed one stops the run
    // before the machine starts. Without one the headless host would only
    // run the program until it first waits for a key.
    if (!options.script_path.empty()) {
        // This runner only checks the syntax and is then dropped. What the host gets is
        // script_text, so a change to the file after this point has no effect on the run.
        ScriptRunner check;
        std::string error;
        if (!read_script_file(options.script_path, options.script_text, error)
            || !check.load_text(options.script_text, options.script_path, error)) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
            return EXIT_USAGE;
        }
    } else if (options.host == HostKind::HEADLESS) {
        std::fprintf(stderr, "%s: the headless host has no screen or keyboard and needs a script: --script=FILE\n",
                     name.c_str());
        return EXIT_USAGE;
    }
    // Returns a reference, so the caller tests and calls the very factory in `factories`. An empty
    // one means that this host is not linked in.
    auto factory_for = [&](HostKind kind) -> const HostFactory& {
        return kind == HostKind::SDL ? factories.sdl : kind == HostKind::TERMINAL ? factories.terminal
                                                                                  : factories.headless;
    };
    if (!factory_for(options.host)) {
        std::fprintf(stderr, "%s: the %s host is not built into this program\n", name.c_str(),
                     host_name(options.host));
        return EXIT_USAGE;
    }
    std::string error;
    std::unique_ptr<pc::Host> host = factory_for(options.host)(options, error);
    if (!host && options.host == HostKind::SDL && !options.host_chosen && factories.terminal) {
        // A display variable without a server behind it (a stale remote
        // session, a system without one): the terminal still works.
        std::fprintf(stderr, "%s: %s; using the terminal instead\n", name.c_str(), error.c_str());
        // The host has to be changed before the factory gets the options, and the error emptied so
        // that an old text is not reported for the terminal. The clock needs no second look: its
        // default is the real one for both hosts.
        options.host = HostKind::TERMINAL;
        error.clear();
        host = factories.terminal(options, error);
    }
    if (!host) {
        // A factory may return null without giving a reason; the user still gets a message that
        // names the host.
        if (error.empty())
            error = std::string("the ") + host_name(options.host) + " host could not start";
        std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
        return EXIT_USAGE;
    }
    // The machine holds a bare pointer to the host, which stays owned here. The host is declared
    // first and so outlives the machine.
    pc::Machine machine(options.config, host.get());
    int exit_code = program();
    machine.power_off(exit_code);
}

} // namespace hosts
