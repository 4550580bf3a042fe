// Turns the bytes a terminal sends in raw mode into key strokes and mouse
// reports: plain and control characters, Alt as an Esc prefix or as the
// eighth bit (8-bit meta), the cursor, editing and function keys in their
// xterm, VT220 and Linux-console forms with modifier parameters, SGR (1006)
// mouse reports, and the terminal's answers about its modes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "hosts/terminal/key_press.h"

namespace hosts {

enum class MouseAction { PRESS, RELEASE, MOVE };

// A mouse report in terminal cells counted from 0. `button` is the PC
// mouse driver's numbering: 0 left, 1 right, 2 middle; -1 for a move with
// no button held.
struct MouseReport {
    MouseAction action = MouseAction::MOVE;
    int button = -1;
    int column = 0;
    int row = 0;

    bool operator==(const MouseReport&) const = default;
};

// The terminal's answer to a mode query (DECRQM): `state` 0 the mode is
// unknown to it, 1 set, 2 reset, 3 always set, 4 always reset.
struct ModeReport {
    int mode = 0;
    int state = 0;

    bool operator==(const ModeReport&) const = default;
};

struct TerminalEvent {
    enum class Kind { KEY, MOUSE, MODE };
    Kind kind = Kind::KEY;
    KeyPress key;
    MouseReport mouse;
    ModeReport mode;

    static TerminalEvent key_event(KeyPress k) { return {Kind::KEY, k, {}, {}}; }
    static TerminalEvent mouse_event(MouseReport m) { return {Kind::MOUSE, {}, m, {}}; }
    static TerminalEvent mode_event(ModeReport r) { return {Kind::MODE, {}, {}, r}; }
};

class TerminalInput {
public:
    // Parses what it can of `bytes` (after anything held back from before)
    // and appends the events. An incomplete escape sequence is held back.
    void feed(std::string_view bytes, std::vector<TerminalEvent>& out);

    // Nothing more came for a while: what is held back was typed by hand
    // (a lone Esc, or Alt with a key that happens to start a sequence).
    void flush(std::vector<TerminalEvent>& out);

    bool has_pending() const { return !pending_.empty(); }

    // Whether the characters U+0080-U+00FF are Alt with a key (the eighth
    // bit set, as xterm sends Alt by default, then UTF-8 encoded) rather
    // than text. Bytes that are not UTF-8 at all always are. A terminal
    // known to send Alt as an Esc prefix needs this off.
    void set_eight_bit_meta(bool on) { eight_bit_meta_ = on; }

private:
    enum class Parse { DONE, INCOMPLETE };
    // Where the rest of an overlong control sequence, still to come and to
    // be dropped, has got to: its parameter bytes, then its intermediates,
    // then its final byte.
    enum class Noise { NONE, PARAMETERS, INTERMEDIATES };

    // Each parses one item at the start of `s`, sets `used` to its length.
    Parse parse_one(std::string_view s, size_t& used, std::vector<TerminalEvent>& out);
    Parse parse_escape(std::string_view s, size_t& used, std::vector<TerminalEvent>& out);
    Parse parse_csi(std::string_view s, size_t start, uint8_t alt, size_t& used, std::vector<TerminalEvent>& out);
    Parse parse_ss3(std::string_view s, size_t start, uint8_t alt, size_t& used, std::vector<TerminalEvent>& out);

    std::string pending_;
    Noise noise_ = Noise::NONE;
    bool eight_bit_meta_ = true;
};

} // namespace hosts
