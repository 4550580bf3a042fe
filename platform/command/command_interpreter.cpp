/*
 * Reads command lines in a loop, or takes one from a "/C" tail, and runs them as internal
 * commands. Each line is trimmed, checked for a bare drive such as "C:", then cut into a name and
 * a remainder; the name picks a member function from a table, and the remainder reaches it as
 * split Arguments. The commands share the flags for a break, an abort, echo, exit and the blank
 * line before a prompt, and the loop resets the break and abort flags before it reads a line.
 * Environment variables are not cached: they are read from the program's memory block on demand
 * and written back whole.
 */
#include "platform/command/command_interpreter.h"

#include <algorithm>

#include "platform/bios_data.h"
#include "platform/command/messages.h"
#include "platform/dos_errors.h"
#include "platform/dos_program.h"
#include "platform/drive_map.h"
#include "platform/memory.h"
#include "platform/pc.h"

namespace pc::command {

namespace {

// A paragraph is 16 bytes, so this is the block's size in bytes, the hard limit for everything
// set_environment writes.
constexpr size_t ENVIRONMENT_BYTES = size_t{ENVIRONMENT_PARAGRAPHS} * 16;
constexpr uint8_t CLEAR_ATTRIBUTE = 0x07;
constexpr int DEFAULT_ROWS = 25;
constexpr int DEFAULT_COLUMNS = 80;

// The characters that end a command's name: "cd..", "dir/w", "echo." work.
bool ends_command_name(char c)
{
    // The character that ends the name is not swallowed; it stays as the first one of the argument
    // text. "cd.." gives the name CD and the text "..", and ECHO and PATH look at that first
    // character.
    return c == ' ' || c == '\t' || c == '/' || c == '\\' || c == '.' || c == ',' || c == ';' || c == '=' ||
           c == '+' || c == '"';
}

bool is_blank(char c)
{
    // Commas, semicolons and equals signs part words just as spaces do, so a command that needs
    // them intact, like SET or PATH, has to work from Arguments::text instead of the words.
    return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '=';
}

bool equals_ignoring_case(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && upper_case(a) == upper_case(b);
}

std::string trimmed(std::string_view text)
{
    // Strips spaces and tabs alone, not the other separators of is_blank. In text made up wholly
    // of blanks the first loop runs to the end and the second stops at once, giving an empty
    // string.
    size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t'))
        ++start;
    size_t end = text.size();
    while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return std::string(text.substr(start, end - start));
}

} // namespace

int run_command_interpreter(const ProgramStart& start)
{
    CommandInterpreter interpreter(start);
    return interpreter.run();
}

Arguments split_arguments(std::string_view text)
{
    Arguments args;
    args.text = std::string(text);
    std::string word;
    auto finish = [&] {
        // Skipping empty words lets runs of separators count as one, and makes the call before a
        // switch and the one after the loop harmless when no word is pending.
        if (!word.empty())
            args.words.push_back(std::move(word));
        // A moved-from string has no specified contents, so it is cleared before the next word is
        // gathered.
        word.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (is_blank(c)) {
            finish();
        } else if (c == '/') {
            // A switch is a slash and the letters up to the next blank or slash.
            finish();
            std::string name;
            // The loop stops in front of the blank or slash, so the outer loop still sees it:
            // "/w/p a.txt" gives the switches W and P and the word "a.txt". A slash with nothing
            // after it adds an empty switch, which no_switches still refuses.
            while (i + 1 < text.size() && !is_blank(text[i + 1]) && text[i + 1] != '/')
                name += text[++i];
            args.switches.push_back(upper_case(name));
        } else {
            word += c;
        }
    }
    finish();
    return args;
}

const std::vector<CommandInterpreter::CommandEntry>& CommandInterpreter::commands()
{
    // Table order is the order HELP lists the commands in. An entry with empty help text is a
    // second name: it runs like the others, but HELP passes over it. Names must be in upper case,
    // because execute compares them with the typed name in upper case.
    static const std::vector<CommandEntry> table = {
        {"CD", &CommandInterpreter::cd, "Shows or changes the current directory (also CHDIR)."},
        {"CHDIR", &CommandInterpreter::cd, {}},
        {"CLS", &CommandInterpreter::cls, "Clears the screen."},
        {"COPY", &CommandInterpreter::copy, "Copies files."},
        {"DEL", &CommandInterpreter::del, "Deletes files (also ERASE)."},
        {"ERASE", &CommandInterpreter::del, {}},
        {"DIR", &CommandInterpreter::dir, "Lists the files of a directory (/W wide, /P a page at a time)."},
        {"ECHO", &CommandInterpreter::echo, "Shows a message, or turns the prompt ON or OFF."},
        {"EXIT", &CommandInterpreter::exit, "Leaves the command interpreter."},
        {"HELP", &CommandInterpreter::help, "Shows this list."},
        {"MD", &CommandInterpreter::md, "Makes a directory (also MKDIR)."},
        {"MKDIR", &CommandInterpreter::md, {}},
        {"PATH", &CommandInterpreter::path, "Shows or sets the search path."},
        {"RD", &CommandInterpreter::rd, "Removes an empty directory (also RMDIR)."},
        {"RMDIR", &CommandInterpreter::rd, {}},
        {"REN", &CommandInterpreter::ren, "Renames files (also RENAME)."},
        {"RENAME", &CommandInterpreter::ren, {}},
        {"SET", &CommandInterpreter::set, "Shows or sets environment variables."},
        {"TYPE", &CommandInterpreter::type, "Shows the contents of a text file."},
        {"VER", &CommandInterpreter::ver, "Shows the DOS version."},
    };
    return table;
}

CommandInterpreter::CommandInterpreter(const ProgramStart& start) : start_(start)
{
    // The handlers capture this object's address, so they are valid just as long as it lives; that
    // is also why a copy would not do.
    install_handlers();
}

CommandInterpreter::~CommandInterpreter() = default;

int CommandInterpreter::run()
{
    // "/C command" runs that one command for the program that asked, and
    // ends without a prompt.
    std::string tail = trimmed(start_.tail);
    // The two characters of the switch are cut off and execute trims what follows, so "/C dir" and
    // "/Cdir" run the same command. With nothing after the switch, execute returns at once.
    if (tail.size() >= 2 && tail[0] == '/' && (tail[1] == 'C' || tail[1] == 'c')) {
        execute(std::string_view(tail).substr(2));
        return 0;
    }
    // The line that asked for the interpreter ends here.
    dos_.write("\r\n");
    blank_after_ = true;
    while (!exit_) {
        if (blank_after_)
            dos_.write("\r\n");
        blank_after_ = false;
        // The flags are cleared before the line is read, not after: wait_key gives up as soon as
        // either is set, so a flag left from the last command would cancel every new line.
        break_ = abort_ = false;
        if (echo_)
            show_prompt();
        std::string line;
        if (!read_line(line))
            continue;   // cancelled: DOS has shown ^C and begun a new line
        execute(line);
    }
    return 0;
}

void CommandInterpreter::execute(std::string_view typed)
{
    std::string line = trimmed(typed);
    if (line.empty())
        return;
    // A Ctrl-C typed after the line (DOS sees it as the line's end is
    // echoed) stops the command before it begins.
    if (stopped())
        return;
    // Set before the command runs, so that CLS and EXIT can clear it again. An empty line returns
    // earlier and leaves no blank line behind it.
    blank_after_ = true;
    int drive = drive_of(line);
    if (drive >= 0 && line.size() == 2)
        return change_drive(drive);

    // For "dir/w" this stops at 3, giving the name DIR and the text "/w". A line that begins with
    // one of the ending characters has an empty name, matches no entry and is answered as a bad
    // command.
    size_t name_end = 0;
    while (name_end < line.size() && !ends_command_name(line[name_end]))
        ++name_end;
    std::string name = upper_case(line.substr(0, name_end));
    for (const CommandEntry& entry : commands()) {
        if (entry.name == name)
            return (this->*entry.run)(split_arguments(std::string_view(line).substr(name_end)));
    }
    say(MSG_BAD_COMMAND);
}

void CommandInterpreter::say(std::string_view text)
{
    dos_.write(text);
    dos_.write("\r\n");
}

// Says what went wrong, unless DOS already asked the user about it (a
// critical error answered Fail or Abort). Answers true when there was an
// error.
bool CommandInterpreter::report(uint16_t err, std::string_view message)
{
    if (err == DOSERR_NONE)
        return false;
    // Critical errors have a code range of their own, so they can be told from ordinary DOS
    // errors. The user has already seen a message for them, and a second one is held back; the
    // caller still gets true and must give up.
    bool critical = err >= DOSERR_CRITICAL_BASE && err <= DOSERR_CRITICAL_BASE + CRITERR_GENERAL_FAILURE;
    if (!critical && !abort_)
        say(message);
    return true;
}

bool CommandInterpreter::too_many(const Arguments& args, size_t allowed)
{
    if (args.words.size() <= allowed)
        return false;
    // The index is valid because there are more words than allowed; it picks the first surplus
    // one. With one word allowed, "a b c" names "b".
    say(std::string(MSG_TOO_MANY_PARAMETERS) + " - " + args.words[allowed]);
    return true;
}

bool CommandInterpreter::no_switches(const Arguments& args)
{
    if (args.switches.empty())
        return true;
    say(std::string(MSG_INVALID_SWITCH) + " - /" + args.switches.front());
    return false;
}

// A command of exactly `count` words and no switches; anything else is
// said, and the command does nothing.
bool CommandInterpreter::takes(const Arguments& args, size_t count)
{
    // The short circuit keeps it to one message: a switch is complained of first, and the words
    // are counted only when there is none.
    if (!no_switches(args) || too_many(args, count))
        return false;
    if (args.words.size() < count) {
        say(MSG_REQUIRED_PARAMETER);
        return false;
    }
    return true;
}

// The absolute form of a path, as DOS would take it: the drive, the
// current directory where the path is relative, "." and ".." resolved,
// each name cut to 8.3 and in upper case.
std::string CommandInterpreter::full_path(std::string_view path)
{
    int drive = drive_of(path);
    // The drive letter and its colon go, so "C:file" is left as "file" and is still relative to
    // the current directory of C.
    if (drive >= 0)
        path.remove_prefix(2);
    else
        drive = dos_.current_drive();
    std::vector<std::string> parts;
    if (path.empty() || (path.front() != '\\' && path.front() != '/')) {
        std::string current;
        // On an error the string stays empty, and a relative path is then resolved from the root.
        dos_.current_directory(drive, current);
        size_t start = 0;
        while (start < current.size()) {
            size_t end = current.find('\\', start);
            if (end == std::string::npos)
                end = current.size();
            if (end > start)
                parts.push_back(current.substr(start, end - start));
            start = end + 1;
        }
    }
    size_t start = 0;
    // The comparison includes the end so that the last part is taken too; start then becomes one
    // past the size and the loop ends. With GAMES current on C, "..\readme.text" drops GAMES, then
    // adds README.TEX, giving "C:\README.TEX".
    while (start <= path.size()) {
        size_t end = path.find_first_of("\\/", start);
        if (end == std::string_view::npos)
            end = path.size();
        std::string_view part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // At the root there is nothing to drop, and ".." leaves the path where it is.
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        std::string name = upper_case(part);
        size_t dot = name.find('.');
        // Without a dot the position is npos, and the minimum makes it 8, so "longfilename"
        // becomes LONGFILE.
        std::string base = name.substr(0, std::min<size_t>(dot, 8));
        std::string extension = dot == std::string::npos ? std::string{} : name.substr(dot + 1, 3);
        parts.push_back(extension.empty() ? base : base + "." + extension);
    }
    std::string out(1, static_cast<char>('A' + drive));
    out += ":\\";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += '\\';
        out += parts[i];
    }
    return out;
}

bool CommandInterpreter::is_directory(std::string_view path)
{
    if (names_directory_by_form(path))
        return true;
    uint8_t attr = 0;
    // The error is tested first because attributes() stores a value even when the call fails.
    return dos_.attributes(std::string(path), attr) == DOSERR_NONE && (attr & DOSATTR_DIRECTORY) != 0;
}

std::vector<FoundEntry> CommandInterpreter::find_all(const std::string& pattern, uint8_t attr)
{
    std::vector<FoundEntry> found;
    FoundEntry entry;
    // A break or an abort ends the search early and the entries found so far are returned, so a
    // caller must ask stopped() before it takes the list as complete.
    for (uint16_t err = dos_.find_first(pattern, attr, entry); err == DOSERR_NONE && !stopped();
         err = dos_.find_next(entry)) {
        if (entry.name != "." && entry.name != "..")
            found.push_back(entry);
    }
    return found;
}

void CommandInterpreter::echo(const Arguments& args)
{
    // Works from the raw text, since the split words would lose the spacing and slashes of the
    // message. For "echo  hi" the text is "  hi"; one character is dropped and " hi" is shown.
    std::string_view text = args.text;
    std::string word = trimmed(text);
    if (word.empty() && (text.empty() || text.front() != '.')) {
        say(echo_ ? MSG_ECHO_ON : MSG_ECHO_OFF);
        return;
    }
    if (equals_ignoring_case(word, "ON") || equals_ignoring_case(word, "OFF")) {
        echo_ = equals_ignoring_case(word, "ON");
        return;
    }
    // The character after ECHO only separates; everything after it is said.
    say(text.substr(1));
}

std::vector<std::string> CommandInterpreter::environment() const
{
    std::vector<std::string> variables;
    uint32_t at = linear(start_.environment, 0);
    // The walk is bounded by the block's size as well as by its zeros, so a block without an end
    // mark cannot lead it into other memory.
    uint32_t end = at + ENVIRONMENT_BYTES;
    // Entries are zero-terminated strings, and an empty one ends the list; whatever follows it is
    // not read as variables.
    while (at < end && peek8(at) != 0) {
        std::string entry;
        while (at < end && peek8(at) != 0)
            entry += static_cast<char>(peek8(at++));
        ++at;
        variables.push_back(std::move(entry));
    }
    return variables;
}

std::string CommandInterpreter::variable(std::string_view name) const
{
    for (const std::string& entry : environment()) {
        // The equals sign must stand right after the name, so "PATH" does not match "PATHS=1". The
        // size test comes first to keep the index within the entry.
        if (entry.size() > name.size() && entry[name.size()] == '=' &&
            equals_ignoring_case(std::string_view(entry).substr(0, name.size()), name))
            return entry.substr(name.size() + 1);
    }
    return {};
}

// The block holds the variables, an empty one, the count 1 and the
// program's own path; false when they would not fit, and nothing changes.
bool CommandInterpreter::set_environment(const std::vector<std::string>& variables)
{
    std::string block;
    for (const std::string& v : variables)
        block += v + '\0';
    block += '\0';
    // The count is a 16-bit word, low byte first: 1, then 0.
    block += '\x01';
    block += '\0';
    block += start_.path + '\0';
    // The size is tested before the first byte is written, which is what keeps the old block whole
    // on failure.
    if (block.size() > ENVIRONMENT_BYTES)
        return false;
    // The padding overwrites what a longer earlier block left behind.
    block.resize(ENVIRONMENT_BYTES, '\0');
    for (size_t i = 0; i < block.size(); ++i)
        poke8(linear(start_.environment, static_cast<uint16_t>(i)), static_cast<uint8_t>(block[i]));
    return true;
}

void CommandInterpreter::set(const Arguments& args)
{
    std::string text = trimmed(args.text);
    if (text.empty()) {
        for (const std::string& entry : environment()) {
            if (stopped())
                return;
            say(entry);
        }
        return;
    }
    size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) {
        say(MSG_SYNTAX_ERROR);
        return;
    }
    // Names are stored in upper case, and the value keeps its case and any blanks right after the
    // equals sign: "set dir= c" stores "DIR= c".
    std::string name = upper_case(trimmed(text.substr(0, eq)));
    std::string value = text.substr(eq + 1);
    std::vector<std::string> variables = environment();
    // The old entry is removed before the new one is added, so a name is not held twice and a
    // changed variable moves to the end. With an empty value nothing is added, and "set x="
    // deletes X.
    std::erase_if(variables, [&](const std::string& entry) {
        return entry.size() > name.size() && entry[name.size()] == '=' && upper_case(entry.substr(0, name.size())) == name;
    });
    if (!value.empty())
        variables.push_back(name + "=" + value);
    if (!set_environment(variables))
        say(MSG_OUT_OF_ENVIRONMENT);
}

void CommandInterpreter::path(const Arguments& args)
{
    std::string text = trimmed(args.text);
    // In "path=c:\dos" the name ends at the equals sign, which is therefore still in front of the
    // text.
    if (!text.empty() && (text.front() == '=' || text.front() == ' '))
        text = trimmed(text.substr(1));
    if (text.empty()) {
        std::string value = variable("PATH");
        say(value.empty() ? std::string(MSG_NO_PATH) : "PATH=" + value);
        return;
    }
    std::vector<std::string> variables = environment();
    std::erase_if(variables, [](const std::string& entry) { return upper_case(entry.substr(0, 5)) == "PATH="; });
    // A lone semicolon clears the path: the old entry is already gone and no new one is added.
    if (text != ";")
        variables.push_back("PATH=" + upper_case(text));
    if (!set_environment(variables))
        say(MSG_OUT_OF_ENVIRONMENT);
}

void CommandInterpreter::ver(const Arguments& args)
{
    if (!no_switches(args) || too_many(args, 0))
        return;
    char minor[8];
    // The minor number takes at least two digits, so major 5 with minor 0 is shown as 5.00.
    std::snprintf(minor, sizeof minor, "%02u", static_cast<unsigned>(dos_.version_minor()));
    dos_.write("\r\n");
    say(std::string(MSG_VERSION) + std::to_string(dos_.version_major()) + "." + minor);
}

void CommandInterpreter::cls(const Arguments&)
{
    int columns = peek16(BDA_VIDEO_COLUMNS);
    // The BIOS data area holds the number of the last row, not the count: 24 means 25 rows. A zero
    // there gives 1 and falls to the default below.
    int rows = peek8(BDA_VIDEO_ROWS) + 1;
    if (columns <= 0)
        columns = DEFAULT_COLUMNS;
    if (rows <= 1)
        rows = DEFAULT_ROWS;
    Regs r;
    r.ax = 0x0600;   // scroll the whole page up: clear it
    r.set_bh(CLEAR_ATTRIBUTE);
    r.cx = 0;
    // The corner is inclusive and counted from zero, so 25 rows and 80 columns give 24 and 79.
    r.set_dh(static_cast<uint8_t>(rows - 1));
    r.set_dl(static_cast<uint8_t>(columns - 1));
    int86(0x10, r);
    // Scrolling leaves the cursor where it was, so it is sent to the top left of the active page
    // separately.
    Regs home;
    home.ax = 0x0200;
    home.set_bh(peek8(BDA_ACTIVE_PAGE));
    home.dx = 0;
    int86(0x10, home);
    dos_.write("\r");
    // Without this the loop would write a blank line first and the prompt would not start on the
    // top row.
    blank_after_ = false;
}

void CommandInterpreter::help(const Arguments&)
{
    say(MSG_HELP_TITLE);
    dos_.write("\r\n");
    for (const CommandEntry& entry : commands()) {
        if (entry.help.empty())
            continue;
        std::string line(entry.name);
        line.resize(9, ' ');
        say(line + std::string(entry.help));
        if (stopped())
            return;
    }
    say(MSG_HELP_DRIVE);
    dos_.write("\r\n");
    say(MSG_HELP_KEYS);
}

void CommandInterpreter::exit(const Arguments&)
{
    // The loop in run() tests this once the command returns, so the interpreter ends without
    // another prompt.
    exit_ = true;
    blank_after_ = false;
}

} // namespace pc::command
