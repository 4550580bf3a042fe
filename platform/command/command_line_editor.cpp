// The prompt and the command line: typed with echo, Backspace (or Left)
// takes back a character, Esc starts the line again, F1 (or Right) and F3
// bring back one or all of the remaining characters of the last line, and
// Ctrl-C or Ctrl-Break throw the line away.
#include "platform/command/command_interpreter.h"

#include "platform/bios_data.h"
#include "platform/command/messages.h"
#include "platform/pc.h"

namespace pc::command {

namespace {

constexpr size_t LINE_LIMIT = 126;   // what a command tail can hold
constexpr uint8_t CHAR_CTRL_C = 0x03;
constexpr uint8_t CHAR_BACKSPACE = 0x08;
constexpr uint8_t CHAR_TAB = 0x09;
constexpr uint8_t CHAR_CR = 0x0D;
constexpr uint8_t CHAR_ESC = 0x1B;
constexpr uint8_t SCAN_F1 = 0x3B;
constexpr uint8_t SCAN_F3 = 0x3D;
constexpr uint8_t SCAN_LEFT = 0x4B;
constexpr uint8_t SCAN_RIGHT = 0x4D;

int cursor_column()
{
    Regs r;
    r.ax = 0x0300;
    r.set_bh(peek8(BDA_ACTIVE_PAGE));
    int86(0x10, r);
    return r.dl();
}

} // namespace

void CommandInterpreter::show_prompt()
{
    int drive = dos_.current_drive();
    std::string directory;
    if (dos_.current_directory(drive, directory) != 0) {
        dos_.write(std::string(MSG_DRIVE_NO_LONGER_VALID) + ">");
        return;
    }
    std::string prompt(1, static_cast<char>('A' + drive));
    dos_.write(prompt + ":\\" + directory + ">");
}

// A key, once one is typed; false when Ctrl-C or Ctrl-Break came first
// (asking DOS whether a key waits lets it see them, echo ^C and raise
// interrupt 23h, whose handler notes it).
bool CommandInterpreter::wait_key(uint8_t& key)
{
    for (;;) {
        if (stopped())
            return false;
        if (dos_.key_ready()) {
            if (stopped())
                return false;
            key = dos_.read_raw_key();
            return true;
        }
    }
}

bool CommandInterpreter::read_line(std::string& line)
{
    line.clear();
    int start_column = cursor_column();
    auto append = [&](char c) {
        if (line.size() >= LINE_LIMIT)
            return;
        line += c;
        dos_.write_char(c);
    };
    auto take_back = [&] {
        if (line.empty())
            return;
        line.pop_back();
        dos_.write("\b \b");
    };
    for (;;) {
        uint8_t c = 0;
        if (!wait_key(c))
            return false;
        if (c == 0) {
            uint8_t scan = 0;
            if (!wait_key(scan))
                return false;
            if ((scan == SCAN_F1 || scan == SCAN_RIGHT) && line.size() < template_.size())
                append(template_[line.size()]);
            else if (scan == SCAN_F3)
                while (line.size() < template_.size() && line.size() < LINE_LIMIT)
                    append(template_[line.size()]);
            else if (scan == SCAN_LEFT)
                take_back();
            continue;
        }
        switch (c) {
        case CHAR_CR:
            dos_.write("\r\n");
            template_ = line;
            return true;
        case CHAR_BACKSPACE:
            take_back();
            break;
        case CHAR_ESC:
            // The line is dropped but stays on the screen, marked; typing
            // goes on below it, under where it began.
            dos_.write("\\\r\n" + std::string(static_cast<size_t>(start_column), ' '));
            line.clear();
            break;
        case CHAR_CTRL_C:
            dos_.write("^C\r\n");
            return false;
        case CHAR_TAB:
            append(' ');
            break;
        default:
            if (c >= ' ')
                append(static_cast<char>(c));
            break;
        }
    }
}

} // namespace pc::command
