// The PC's command interpreter, Z:\COMMAND.COM: a prompt on the PC's text
// screen, a command line edited with Backspace, Esc, F1 and F3, and the
// internal commands (DIR, CD, TYPE, COPY, DEL, REN, MD, RD, ECHO, SET,
// PATH, VER, CLS, HELP, EXIT). It reaches files only through DOS, and asks
// "Abort, Retry, Fail?" itself when DOS meets a critical error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/builtin_drive.h"
#include "platform/command/dos_client.h"
#include "platform/command/path_text.h"
#include "platform/regs.h"

namespace pc::command {

// DOS runs the interpreter through this; it answers the exit code.
int run_command_interpreter(const ProgramStart& start);

// A command's words after its name, with the switches (/W, /P) apart.
struct Arguments {
    std::string text;                    // everything after the name, as typed
    std::vector<std::string> words;
    std::vector<std::string> switches;   // upper case, without the slash
};
Arguments split_arguments(std::string_view text);

class CommandInterpreter {
public:
    explicit CommandInterpreter(const ProgramStart& start);
    ~CommandInterpreter();
    CommandInterpreter(const CommandInterpreter&) = delete;
    CommandInterpreter& operator=(const CommandInterpreter&) = delete;

    // Prompts, reads and runs lines until EXIT, or with "/C command" in
    // its command tail runs that command alone; answers the exit code.
    int run();
    // One command line as if typed at the prompt.
    void execute(std::string_view line);
    bool exit_requested() const { return exit_; }

private:
    using Command = void (CommandInterpreter::*)(const Arguments&);
    struct CommandEntry {
        std::string_view name;
        Command run;
        std::string_view help;   // empty for a second name of a command
    };
    static const std::vector<CommandEntry>& commands();

    // The prompt and the line editor (command_line_editor.cpp).
    void show_prompt();
    bool read_line(std::string& line);
    bool wait_key(uint8_t& key);

    // Ctrl-C, Ctrl-Break and critical errors (command_interrupts.cpp).
    void install_handlers();
    void on_break(Regs& r);
    void on_critical_error(Regs& r);
    bool stopped() const { return break_ || abort_; }

    // Commands on drives and directories (command_directories.cpp).
    void change_drive(int drive);
    void dir(const Arguments& args);
    void cd(const Arguments& args);
    void md(const Arguments& args);
    void rd(const Arguments& args);
    // Commands on files (command_files.cpp).
    void type(const Arguments& args);
    void copy(const Arguments& args);
    void del(const Arguments& args);
    void ren(const Arguments& args);
    // Commands of the interpreter itself (command_interpreter.cpp).
    void echo(const Arguments& args);
    void set(const Arguments& args);
    void path(const Arguments& args);
    void ver(const Arguments& args);
    void cls(const Arguments& args);
    void help(const Arguments& args);
    void exit(const Arguments& args);

    // Output, a line at a time; false once the listing is to stop.
    void say(std::string_view text);
    bool report(uint16_t err, std::string_view message);
    bool too_many(const Arguments& args, size_t allowed);
    bool no_switches(const Arguments& args);
    bool takes(const Arguments& args, size_t count);
    std::string full_path(std::string_view path);
    bool is_directory(std::string_view path);
    std::vector<FoundEntry> find_all(const std::string& pattern, uint8_t attr);

    // The environment block the program was given.
    std::vector<std::string> environment() const;
    bool set_environment(const std::vector<std::string>& variables);
    std::string variable(std::string_view name) const;

    ProgramStart start_;
    DosClient dos_;
    std::string template_;   // the last line entered, for F1 and F3
    bool echo_ = true;
    bool exit_ = false;
    bool break_ = false;     // Ctrl-C or Ctrl-Break since the command began
    bool abort_ = false;     // a critical error was answered Abort
    bool blank_after_ = true;   // a blank line before the next prompt
};

} // namespace pc::command
