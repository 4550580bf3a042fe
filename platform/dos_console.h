// The console device CON: output through the video BIOS teletype, input
// from the BIOS keyboard with line editing, and the Ctrl-C check that
// hands a pending break to vector 0x23.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/memory.h"

namespace pc {

class Machine;

class DosConsole {
public:
    explicit DosConsole(Machine& machine);
    DosConsole(const DosConsole&) = delete;
    DosConsole& operator=(const DosConsole&) = delete;

    // Hooks vector 0x1B, as the console driver does, to learn of Ctrl-Break.
    void install();

    void write_char(uint8_t c);
    void write(const uint8_t* data, size_t count);
    void write_text(const std::string& text) { write(reinterpret_cast<const uint8_t*>(text.data()), text.size()); }

    // A Ctrl-C waiting in the key buffer, or a Ctrl-Break seen since the
    // last look, is removed, echoed as ^C and raised through vector 0x23.
    void check_break();

    // Keyboard input. `key_waiting` leaves the key in the buffer. Reading
    // returns false when the machine has no keyboard to wait on.
    bool key_waiting(uint16_t& key);
    bool read_char(bool check, uint8_t& c);
    void flush_input();

    // A line typed with echo and Backspace, ended by Enter, at most `limit`
    // characters; `line` gets the text without the CR.
    bool read_line(size_t limit, std::string& line);

    // The cooked input of handle 0: whole lines, CR LF included, handed
    // out `count` bytes at a time.
    size_t read_cooked(uint8_t* out, size_t count);

private:
    bool read_key(uint16_t& key);
    bool has_keyboard() const;
    void raise_break();

    Machine& machine_;
    FarPtr saved_break_vector_;
    bool break_seen_ = false;
    int column_ = 0;          // where the next character goes, for tabs
    int pending_scan_ = -1;   // second byte of an extended key read as 0
    std::string cooked_;      // typed input not yet delivered to handle 0
};

} // namespace pc
