// The user's terminal while the program owns it: raw input, the alternate
// screen, SGR mouse reporting, Alt as an Esc prefix, no line wrap.
// Everything is put back as it was on leaving, at exit, on every signal
// whose default ends the process (a crash included) and while the program
// is suspended (SIGTSTP); SIGCONT takes it again.
#pragma once

#include <string>
#include <string_view>

namespace hosts {

class TerminalSession {
public:
    TerminalSession() = default;
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Whether standard input and output are a terminal we can take over.
    static bool is_available();

    // Takes the terminal over; false when it is not a terminal. Entering
    // again after `leave` (around a host program) takes it back. The first
    // time it also asks whether Alt was an Esc prefix before: the answer
    // comes as input, for `mode_reported`.
    bool enter();
    // Gives it back as it was found. Safe to call when not entered.
    void leave();
    // Lends it to a program of the host: cooked mode, the cursor shown and
    // no mouse reports, but the screen as it is, so that the program's
    // output follows what the PC's text screen showed. `reclaim` ends it.
    void lend();
    void reclaim();
    bool is_active() const { return active_; }

    // The terminal's answer to a mode query (a ModeReport from the input).
    void mode_reported(int mode, int state);
    // Pointer moves with no button held reported too, or not.
    void report_every_move(bool on);

    // The terminal's size in cells (80 × 24 when it will not say).
    void size(int& columns, int& rows) const;
    // Whether the size changed since the last call.
    bool take_resize();
    // Whether the terminal's contents were lost since the last call (the
    // program was suspended and continued): everything must be drawn again.
    bool take_redraw();

    // Waits up to `timeout_ms` for input and appends what came. False when
    // the terminal has gone (hang-up or end of input).
    bool read_input(std::string& out, int timeout_ms);
    void write(std::string_view bytes);

private:
    bool active_ = false;
};

} // namespace hosts
