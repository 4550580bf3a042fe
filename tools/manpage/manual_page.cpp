/*
 * Builds a complete man page as one string of roff source. Fixed prose held in constant arrays and
 * the option table shared with the hosts are appended section by section to a single growing page.
 * Prose, tags and option texts pass through roff_escape on the way, while headings and the few
 * lines with font changes are written as raw roff. Each helper ends its output with a newline,
 * which the next one relies on, since a roff request counts only at the start of a line.
 */
#include "tools/manpage/manual_page.h"

#include <span>

#include "hosts/common/command_line_options.h"

namespace manpage {

namespace {

// The sections around the options; each string is plain text, one
// paragraph per entry, escaped on the way out.
constexpr std::string_view DESCRIPTION[] = {
    "codemo is the demonstration program of Corvane, a character-cell windowing framework. It runs on an "
    "emulated DOS PC with an EGA or VGA card and shows a desktop with a menu bar and a status line, "
    "overlapping windows, dialogs and context help, with desk accessories: a puzzle, a calendar, a character "
    "table, a calculator, a file viewer and an animated line drawing.",
    "The PC is shown in a window, in the terminal the program was started from, or not at all (headless, "
    "driven by a script). The files named on the command line are opened when the demo starts, each in a "
    "file viewer window; a name that ends in a backslash or holds a wildcard asks for the open-file dialog on "
    "it instead.",
    "Options are written --name=value. Anything else (besides -h and -V), and everything after --, is a file "
    "argument. A bad option, a script that cannot be read or is malformed, or a host that is not built in "
    "stops the program before it starts, with exit code 2 and the reason.",
};

// Adjacent literals join into one string, so only the commas separate paragraphs: these five lines
// of literals and more make two entries. Dropping a comma would silently merge two paragraphs.
constexpr std::string_view SCRIPTS[] = {
    "An input script drives the program as a user would: a text file of ASCII or UTF-8, one command per line, "
    "# starting a comment. Its commands are key, type, down, up, move, press, release, click, double-click, "
    "drag, wait, idle, screenshot, dump, expect and quit; the README of the source describes each.",
    "A command that gives input (a key, a mouse move or button, one tick of a wait) is a step, and the "
    "program runs after each step until it polls for input again. Commands that look at the screen run while "
    "the program waits for input. At the end of a script the headless host powers the PC off.",
};

// One tagged item, both parts in plain text. The views own nothing; here they point at string
// literals, which live as long as the program.
struct Entry {
    std::string_view tag;
    std::string_view text;
};

constexpr Entry FILES[] = {
    {"DEMOHELP.HLP", "The help file, looked for in the current directory and beside the program."},
    {"CODEMO.DSK", "The saved desktop in the current directory, written by Options > Save desktop (through "
                   "CODEMO.$$$, which takes the name once it is complete) and read by Options > Retrieve "
                   "desktop."},
};

constexpr Entry ENVIRONMENT[] = {
    {"DISPLAY, WAYLAND_DISPLAY", "When either is set and the window host is built in, the PC is shown in a "
                                 "window by default."},
    {"COLORTERM, TERM", "The terminal host draws in 24-bit colour when COLORTERM is truecolor or 24bit (or "
                        "TERM ends in -direct), from the 256-colour palette when TERM names 256 colours, and in "
                        "the sixteen standard colours otherwise."},
};

// Code 2 is also explained at the end of DESCRIPTION, so a change to its meaning touches both
// places.
constexpr Entry EXIT_STATUS[] = {
    {"0", "The program was left normally, or a script ended with all its checks passed."},
    {"1", "An expect line of the script failed, a dump or screenshot could not be written, or the program "
          "ended before the script's checks."},
    {"2", "A bad option, a script that cannot be read or is malformed, a host that is not built in or cannot "
          "start, or a script line that cannot run (a click outside the screen)."},
    {"203, 211 to 214", "A run-time error of the program (out of heap, an abstract call, a bad stream "
                        "registration, a collection index or overflow); the screen's message is printed."},
    {"255", "The PC has no EGA or VGA adapter; the driver's message is printed."},
};

constexpr Entry EXAMPLES[] = {
    {"codemo README.TXT", "Starts the demo with README.TXT open in a file viewer window."},
    {"codemo --host=terminal --adapter=ega", "Runs the demo in the terminal on an EGA card."},
    {"codemo --host=headless --script=about.script", "Runs the demo without a screen, driven by the script."},
};

// The title goes out unescaped, so it has to be plain words without backslashes or hyphens.
void section(std::string& page, std::string_view title)
{
    page += ".SH ";
    page += title;
    page += '\n';
}

// Puts .PP between entries only, as .SH has already begun a paragraph: two texts give one .PP.
void paragraphs(std::string& page, std::span<const std::string_view> texts)
{
    bool first = true;
    for (std::string_view text : texts) {
        if (!first)
            page += ".PP\n";
        first = false;
        page += roff_escape(text);
        page += '\n';
    }
}

// A paragraph with its tag in bold on the line above.
void tagged(std::string& page, std::string_view tag, std::string_view text)
{
    // .TP takes the next output line as the tag, so the .B line must follow it directly and the
    // tag must stay on one line.
    page += ".TP\n.B ";
    page += roff_escape(tag);
    page += '\n';
    page += roff_escape(text);
    page += '\n';
}

void tagged(std::string& page, std::span<const Entry> entries)
{
    for (const Entry& entry : entries)
        tagged(page, entry.tag, entry.text);
}

} // namespace

// Only the first character of the whole string is checked for a request, so the text should be one
// line without newlines inside.
std::string roff_escape(std::string_view text)
{
    std::string out;
    // \& prints nothing but takes the first column, so ".hlp" becomes "\&.hlp" and is shown as
    // text instead of being run as a request.
    if (!text.empty() && (text.front() == '.' || text.front() == '\''))
        out += "\\&";
    for (char c : text) {
        // \e prints the escape character itself. A plain hyphen may be set as a typographic one,
        // so "--host" goes out as "\-\-host" and can be copied to a command line.
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    return out;
}

std::string codemo_manual_page(std::string_view version)
{
    std::string page;
    // .TH has to precede the other macros, as it sets up the page. Its empty third argument is the
    // date, kept in place so that the version lands in the fourth.
    page += ".TH CODEMO 1 \"\" \"Corvane " + roff_escape(version) + "\" \"User Commands\"\n";
    // Names of options and variables read badly broken across lines.
    page += ".nh\n";
    section(page, "NAME");
    page += "codemo \\- the Corvane demonstration program on an emulated PC\n";
    section(page, "SYNOPSIS");
    // Raw roff: \fI and \fR switch to italic and back, and roff_escape would turn them into
    // visible backslashes.
    page += ".B codemo\n[\\fIoptions\\fR] [\\fIfiles\\fR ...]\n";
    section(page, "DESCRIPTION");
    paragraphs(page, DESCRIPTION);
    section(page, "OPTIONS");
    // Options appear in the table's own order. Both strings are escaped by tagged, so the table
    // must hold plain text, not roff.
    for (const hosts::CommandLineOption& option : hosts::command_line_options())
        tagged(page, option.syntax, option.manual);
    section(page, "INPUT SCRIPTS");
    paragraphs(page, SCRIPTS);
    section(page, "FILES");
    tagged(page, FILES);
    section(page, "ENVIRONMENT");
    tagged(page, ENVIRONMENT);
    section(page, "EXIT STATUS");
    tagged(page, EXIT_STATUS);
    section(page, "EXAMPLES");
    tagged(page, EXAMPLES);
    return page;
}

} // namespace manpage
