// The interpreter's own handlers of Ctrl-C (interrupt 23h) and critical
// errors (24h): a break stops the line or the command under way, and a
// drive that cannot be read is the user's to answer, Abort, Retry, Ignore
// or Fail, as DOS allows for the error.
#include "platform/command/command_interpreter.h"

#include <array>

#include "platform/command/messages.h"
#include "platform/dos.h"
#include "platform/interrupts.h"
#include "platform/pc.h"

namespace pc::command {

namespace {

constexpr uint8_t CRITICAL_WRITING = 0x01;
constexpr uint8_t CRITICAL_FAIL_ALLOWED = 0x08;
constexpr uint8_t CRITICAL_RETRY_ALLOWED = 0x10;
constexpr uint8_t CRITICAL_IGNORE_ALLOWED = 0x20;
constexpr uint8_t CRITICAL_NOT_DISK = 0x80;

constexpr std::array<std::string_view, 13> CRITICAL_TEXTS = {
    "Write protect error",
    "Invalid unit",
    "Not ready",
    "Invalid device request",
    "Data error",
    "Invalid device request parameters",
    "Seek error",
    "Invalid media type",
    "Sector not found",
    "Printer out of paper error",
    "Write fault error",
    "Read fault error",
    "General failure",
};

} // namespace

void CommandInterpreter::install_handlers()
{
    dos_.set_vector(INT_CTRL_C, register_handler("command.ctrl_c", [this](Regs& r) { on_break(r); }));
    dos_.set_vector(INT_CRITICAL_ERROR,
                    register_handler("command.critical_error", [this](Regs& r) { on_critical_error(r); }));
}

void CommandInterpreter::on_break(Regs& r)
{
    // Returning with the carry clear keeps the interpreter running; the
    // command under way sees the note and stops.
    break_ = true;
    r.set_carry(false);
}

void CommandInterpreter::on_critical_error(Regs& r)
{
    // Inside a critical error only DOS's character functions may be used.
    uint8_t how = r.ah();
    size_t code = r.di & 0xFF;
    std::string text = "\r\n";
    text += code < CRITICAL_TEXTS.size() ? CRITICAL_TEXTS[code] : CRITICAL_TEXTS.back();
    if (how & CRITICAL_NOT_DISK) {
        text += (how & CRITICAL_WRITING) ? MSG_WRITING_DEVICE : MSG_READING_DEVICE;
    } else {
        text += (how & CRITICAL_WRITING) ? MSG_WRITING : MSG_READING;
        text += static_cast<char>('A' + (r.al() & 0x1F));
    }
    text += "\r\n";
    text += MSG_ABORT;
    if (how & CRITICAL_RETRY_ALLOWED)
        text += MSG_RETRY;
    if (how & CRITICAL_IGNORE_ALLOWED)
        text += MSG_IGNORE;
    if (how & CRITICAL_FAIL_ALLOWED)
        text += MSG_FAIL;
    text += "?";
    for (char c : text)
        dos_.write_char(c);

    for (;;) {
        uint8_t key = dos_.read_raw_key();
        if (key == 0) {
            dos_.read_raw_key();   // the second half of a function or cursor key
            continue;
        }
        char answer = static_cast<char>(key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key);
        uint8_t result = 0xFF;
        if (answer == 'A') {
            // Abort ends the program that made the call; the interpreter is
            // that program, and for it that means: back to the prompt. DOS
            // is told Fail, and the command stops.
            abort_ = true;
            result = CRITICAL_FAIL;
        } else if (answer == 'R' && (how & CRITICAL_RETRY_ALLOWED)) {
            result = CRITICAL_RETRY;
        } else if (answer == 'I' && (how & CRITICAL_IGNORE_ALLOWED)) {
            result = CRITICAL_IGNORE;
        } else if (answer == 'F' && (how & CRITICAL_FAIL_ALLOWED)) {
            result = CRITICAL_FAIL;
        }
        if (result == 0xFF)
            continue;
        dos_.write_char(static_cast<char>(key));
        dos_.write_char('\r');
        dos_.write_char('\n');
        r.set_al(result);
        return;
    }
}

} // namespace pc::command
