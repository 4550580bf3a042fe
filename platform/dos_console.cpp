#include "platform/dos_console.h"

#include <algorithm>

#include "platform/bios_data.h"
#include "platform/interrupts.h"
#include "platform/machine.h"

namespace pc {

namespace {
constexpr uint8_t CHAR_CTRL_C = 0x03;
constexpr uint8_t CHAR_BACKSPACE = 0x08;
constexpr uint8_t CHAR_TAB = 0x09;
constexpr uint8_t CHAR_LF = 0x0A;
constexpr uint8_t CHAR_CR = 0x0D;
constexpr uint8_t TELETYPE_COLOUR = 0x07;
constexpr int TAB_WIDTH = 8;
constexpr size_t COOKED_LINE_LIMIT = 126;
}

DosConsole::DosConsole(Machine& machine) : machine_(machine) {}

void DosConsole::install()
{
    saved_break_vector_ = machine_.vector(INT_CTRL_BREAK);
    machine_.set_vector(INT_CTRL_BREAK, machine_.register_handler("dos.ctrl_break", [this](Regs& r) {
        break_seen_ = true;
        machine_.call_far(saved_break_vector_, r);
    }));
}

void DosConsole::write_char(uint8_t c)
{
    if (c == CHAR_TAB) {
        // The teletype knows no tabs; the console expands them to columns of 8.
        do {
            write_char(' ');
        } while (column_ % TAB_WIDTH != 0);
        return;
    }
    // The console counts columns itself, as the teletype's cursor may be
    // anywhere after a program wrote to the screen directly.
    if (c == CHAR_CR)
        column_ = 0;
    else if (c == CHAR_BACKSPACE)
        column_ = column_ > 0 ? column_ - 1 : 0;
    else if (c >= ' ')
        ++column_;
    Regs r;
    r.ax = static_cast<uint16_t>(0x0E00 | c);
    r.bx = static_cast<uint16_t>((peek8(BDA_ACTIVE_PAGE) << 8) | TELETYPE_COLOUR);
    machine_.int86(INT_VIDEO, r);
}

void DosConsole::write(const uint8_t* data, size_t count)
{
    check_break();
    for (size_t i = 0; i < count; ++i)
        write_char(data[i]);
}

bool DosConsole::has_keyboard() const
{
    return machine_.is_handler(machine_.vector(INT_KEYBOARD_SERVICES));
}

bool DosConsole::key_waiting(uint16_t& key)
{
    if (pending_scan_ >= 0) {
        key = static_cast<uint16_t>(pending_scan_ << 8);
        return true;
    }
    Regs r;
    r.ax = 0x0100;
    r.set_zero(true);
    machine_.int86(INT_KEYBOARD_SERVICES, r);
    key = r.ax;
    return !r.zero();
}

bool DosConsole::read_key(uint16_t& key)
{
    if (!has_keyboard())
        return false;
    Regs r;
    r.ax = 0x0000;
    machine_.int86(INT_KEYBOARD_SERVICES, r);
    key = r.ax;
    return true;
}

void DosConsole::raise_break()
{
    write_char('^');
    write_char('C');
    write_char(CHAR_CR);
    write_char(CHAR_LF);
    Regs r;
    machine_.int86(INT_CTRL_C, r);
    // A handler that returns with the carry flag set asks DOS to end the
    // program; one that just returns lets the function go on.
    if (r.carry())
        machine_.power_off(0);
}

void DosConsole::check_break()
{
    if (break_seen_) {
        break_seen_ = false;
        raise_break();
        return;
    }
    // A glance at the BIOS key buffer first: asking the BIOS whether a key
    // waits counts as the program polling for input, which this is not.
    uint16_t head = peek16(BDA_KEY_BUFFER_HEAD);
    if (pending_scan_ >= 0 || head == peek16(BDA_KEY_BUFFER_TAIL) ||
        peek8(BDA_BASE + head) != CHAR_CTRL_C)
        return;
    uint16_t key = 0;
    if (key_waiting(key) && (key & 0xFF) == CHAR_CTRL_C) {
        read_key(key);
        raise_break();
    }
}

bool DosConsole::read_char(bool check, uint8_t& c)
{
    if (pending_scan_ >= 0) {
        c = static_cast<uint8_t>(pending_scan_);
        pending_scan_ = -1;
        return true;
    }
    for (;;) {
        uint16_t key = 0;
        if (!read_key(key))
            return false;
        c = static_cast<uint8_t>(key);
        if (check && (break_seen_ || c == CHAR_CTRL_C)) {
            break_seen_ = false;
            raise_break();
            continue;
        }
        // An extended key arrives as 0, then its scan code on the next read.
        if (c == 0 || c == 0xE0) {
            pending_scan_ = key >> 8;
            c = 0;
        }
        return true;
    }
}

void DosConsole::flush_input()
{
    pending_scan_ = -1;
    cooked_.clear();
    uint16_t key = 0;
    while (has_keyboard() && key_waiting(key))
        read_key(key);
}

bool DosConsole::read_line(size_t limit, std::string& line)
{
    line.clear();
    for (;;) {
        uint8_t c = 0;
        if (!read_char(true, c))
            return false;
        if (c == 0) {
            read_char(true, c);   // function and cursor keys do not edit here
            continue;
        }
        if (c == CHAR_CR) {
            write_char(CHAR_CR);
            return true;
        }
        if (c == CHAR_BACKSPACE) {
            if (!line.empty()) {
                line.pop_back();
                write_char(CHAR_BACKSPACE);
                write_char(' ');
                write_char(CHAR_BACKSPACE);
            }
            continue;
        }
        if (line.size() < limit) {
            line += static_cast<char>(c);
            write_char(c);
        }
    }
}

size_t DosConsole::read_cooked(uint8_t* out, size_t count)
{
    if (cooked_.empty()) {
        std::string line;
        if (!read_line(COOKED_LINE_LIMIT, line))
            return 0;
        write_char(CHAR_LF);
        cooked_ = line + "\r\n";
    }
    size_t n = std::min(count, cooked_.size());
    std::copy_n(cooked_.begin(), n, out);
    cooked_.erase(0, n);
    return n;
}

} // namespace pc
