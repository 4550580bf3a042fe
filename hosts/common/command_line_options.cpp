#include "hosts/common/command_line_options.h"

#include <array>

namespace hosts {

namespace {

constexpr size_t TEXT_COLUMN = 32;
constexpr size_t SYNTAX_COLUMN = 2;

constexpr std::array OPTIONS = {
    CommandLineOption{
        "--host=sdl|terminal|headless",
        "where the PC is shown (default: sdl when a\ndisplay is available, else terminal)",
        "Where the PC is shown. The default is sdl (a window) when DISPLAY or WAYLAND_DISPLAY is set and the "
        "window host is built in, else terminal. When that default window cannot open, the program says so in "
        "one line and uses the terminal; with --host=sdl it stops with exit code 2 instead. headless has no "
        "screen at all and needs a script."},
    CommandLineOption{
        "--scaling=fit|integer",
        "the window: fit it at 4:3 (default), or whole\nmultiples of each picture line only",
        "How the window shows the picture: fit (the default) fills the largest 4:3 area, enlarged by whole "
        "pixels and then smoothed to the size; integer gives every picture line the same whole number of "
        "window lines, 4:3 kept."},
    CommandLineOption{
        "--scale=N",
        "the window's first size, N x 640 x 480 (1 to 8)",
        "The window opens at N times 640 x 480, N from 1 to 8. The default is the largest multiple that fits "
        "the desktop."},
    CommandLineOption{
        "--fullscreen",
        "start the window in full screen",
        "The window starts in full screen; Alt+Enter leaves it."},
    CommandLineOption{
        "--adapter=vga|ega|cga|mda|hercules",
        "the display adapter (default vga)",
        "The display adapter of the PC, vga by default. Without an EGA or VGA the demo stops with its \"not "
        "supported\" message and exit code 255."},
    CommandLineOption{
        "--mouse=none",
        "no mouse driver",
        "The PC has no mouse driver: interrupt 0x33 stays null."},
    CommandLineOption{
        "--script=FILE",
        "run the input script FILE",
        "Runs the input script FILE on any host (see INPUT SCRIPTS). A script that cannot be read or is "
        "malformed stops the program before it starts, with exit code 2."},
    CommandLineOption{
        "--clock=virtual|real",
        "time base (default real; virtual when headless)",
        "The time base: real follows the host's clock; virtual stands still except when a script moves it. "
        "The default is real, and virtual on the headless host."},
    CommandLineOption{
        "--date=YYYY-MM-DD[THH:MM[:SS]]",
        "the PC's date and time at power-on, 1980 to 2099\n(default: the host's; midnight on a virtual clock)",
        "The PC's date and time at power-on, years 1980 to 2099; the time defaults to midnight. The DOS date "
        "and time then advance with the time base, so on the virtual clock a script that reads them runs the "
        "same every time. Without it the PC takes the host's local time, or on the virtual clock the host's "
        "date at midnight."},
    CommandLineOption{
        "--memory=KB",
        "conventional memory, 128 to 640 (default 640)",
        "The PC's conventional memory in KB, 128 to 640; 640 by default."},
    CommandLineOption{
        "--mount=D:DIR",
        "the host folder DIR as drive D:, C: to Y: (repeatable)",
        "The host folder DIR becomes drive D:, one of C: to Y:; the folder must exist, and the option may be "
        "given once for each drive. Without it, drive C: is the folder the program was started in. Z: is the "
        "PC's own read-only drive, which holds its command interpreter."},
    CommandLineOption{
        "--floppies=0|1|2",
        "diskette drives (default 2)",
        "The number of diskette drives in the PC's equipment word, 2 by default."},
    CommandLineOption{
        "--dos-version=2|5",
        "the DOS version the program sees (default 5)",
        "The DOS version the program sees, 5 by default."},
    CommandLineOption{
        "--shell=builtin|host",
        "the DOS shell: the PC's own prompt (default), or\nthe host's $SHELL on the terminal (not in a window)",
        "What the demo's DOS shell runs. builtin, the default, is the PC's own command interpreter "
        "Z:\\COMMAND.COM: a prompt on the PC's text screen, on every host and in scripts, with DIR, CD, TYPE, "
        "COPY, DEL, REN, MD, RD, ECHO, SET, PATH, VER, CLS, HELP and EXIT, which reaches only the PC's drives. "
        "host runs the host's $SHELL on the terminal the program was started from, with the host's files. The "
        "window host refuses host, as it has no terminal to lend; use it with --host=terminal."},
    CommandLineOption{
        "-h, --help",
        "show this text",
        "Prints the list of options and stops."},
    CommandLineOption{
        "-V, --version",
        "show the version",
        "Prints the version and stops."},
};

} // namespace

std::span<const CommandLineOption> command_line_options()
{
    return OPTIONS;
}

std::string option_list_text()
{
    std::string text;
    for (const CommandLineOption& option : OPTIONS) {
        std::string line(SYNTAX_COLUMN, ' ');
        line += option.syntax;
        line.append(line.size() + 2 <= TEXT_COLUMN ? TEXT_COLUMN - line.size() : 2, ' ');
        std::string_view brief = option.brief;
        for (;;) {
            size_t end = brief.find('\n');
            text += line;
            text += brief.substr(0, end);
            text += '\n';
            if (end == std::string_view::npos)
                break;
            brief.remove_prefix(end + 1);
            line.assign(TEXT_COLUMN, ' ');
        }
    }
    return text;
}

} // namespace hosts
