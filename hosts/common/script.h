// Input scripts: a file of commands (keys, typing, mouse, waits, screen
// checks and dumps) parsed up front and then run step by step from a
// host's wait_for_input, so the program runs between the steps.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/common/key_names.h"

namespace pc {
class Machine;
}

namespace hosts {

enum class MouseButton { LEFT, RIGHT };

enum class ScriptOp {
    KEY,           // press and release each of `keys`, its modifiers a step later
    TYPE,          // the same for every character of `text`
    DOWN,          // hold `keys[0]`
    UP,            // release `keys[0]`
    MOVE,          // pointer to cell (col, row)
    PRESS,
    RELEASE,
    CLICK,         // move, press, release
    DOUBLE_CLICK,  // move, then two clicks of the left button at once
    DRAG,          // move, press left, move to (col2, row2), release
    WAIT,          // `count` timer ticks
    IDLE,          // until the program polls for input and finds none
    SCREENSHOT,
    DUMP,
    EXPECT,        // screen row `row` contains `text`
    QUIT,
};

struct ScriptCommand {
    ScriptOp op = ScriptOp::IDLE;
    int line = 0;
    std::vector<KeyStroke> keys;
    std::string text;   // TYPE and EXPECT text (UTF-8), or the output path
    MouseButton button = MouseButton::LEFT;
    int col = 0, row = 0, col2 = 0, row2 = 0;
    uint32_t count = 0;
};

// What one call of `ScriptRunner::step` left to its host.
enum class ScriptProgress {
    RUN_PROGRAM,  // input was injected or time moved: let the program run
    WAITING,      // real time must pass (real clock): the host may sleep
    QUIT,         // `quit`, or a command that cannot run: the host powers off with exit_code() now
    FINISHED,     // the script has ended (the headless host powers off)
};

// Reads a script file, refusing folders and anything larger than a script
// can be; false with "FILE: why" in `error`.
bool read_script_file(const std::string& path, std::string& text, std::string& error);

class ScriptRunner {
public:
    // Parses the whole script; a malformed line fails with
    // "FILE:LINE: what is wrong" in `error`. Relative output paths are
    // taken against the working directory of the time of loading. A UTF-8
    // byte-order mark at the start is skipped; NUL bytes and UTF-16 are
    // refused.
    bool load_file(const std::string& path, std::string& error);
    bool load_text(std::string_view text, const std::string& name, std::string& error);
    // More commands after those loaded, their lines numbered on from the
    // last line so far; a runner that has finished goes on with them at
    // the next step, keeping the pointer, the last press and any held
    // modifiers. A malformed line adds nothing.
    bool append_text(std::string_view text, std::string& error);

    // Runs commands until one needs the program to run, from inside the
    // host's wait_for_input (the program has polled and found nothing).
    ScriptProgress step(pc::Machine& machine);

    bool finished() const { return next_ >= commands_.size() && phase_ == 0; }
    bool has_failures() const { return failures_ > 0; }
    // 0; 1 after a failed check or output file; EXIT_USAGE when a command
    // could not run at all (a click outside the screen) and stopped it.
    int exit_code() const;

    // A host that owns the terminal keeps the messages of failed commands
    // until it has given the terminal back; without this they go to
    // standard error at once.
    void hold_reports() { hold_reports_ = true; }
    std::string take_held_reports();
    // "FILE:LINE" of the command running or next to run, for messages.
    std::string position() const;
    const std::vector<ScriptCommand>& commands() const { return commands_; }
    size_t next_command() const { return next_; }

private:
    bool run_command(pc::Machine& machine, const ScriptCommand& command, ScriptProgress& progress);
    bool wait_ticks(pc::Machine& machine, uint32_t ticks, ScriptProgress& progress);
    bool press_button(pc::Machine& machine, MouseButton button, bool as_double_click, ScriptProgress& progress);
    void move_pointer(pc::Machine& machine, int col, int row);
    void check_row(pc::Machine& machine, const ScriptCommand& command);
    // Whether the cell is on the screen; if not, says so and stops the script.
    bool pointer_inside(const ScriptCommand& command, int col, int row);
    void report(const ScriptCommand& command, const std::string& message);

    std::string name_;
    std::vector<ScriptCommand> commands_;
    int lines_read_ = 0;
    size_t next_ = 0;
    // Progress inside a command that takes several steps.
    int phase_ = 0;
    size_t item_ = 0;
    uint64_t wait_until_tick_ = 0;
    // The last press, so that separate clicks never look like a double click.
    bool pressed_before_ = false;
    uint64_t last_press_tick_ = 0;
    MouseButton last_press_button_ = MouseButton::LEFT;
    int last_press_col_ = -1, last_press_row_ = -1;
    int pointer_col_ = -1, pointer_row_ = -1;
    // The modifiers of the key last sent by `key` or `type`, still down
    // until the program has read that key.
    std::vector<uint16_t> held_modifiers_;
    int failures_ = 0;
    bool stopped_ = false;
    bool hold_reports_ = false;
    std::string held_reports_;
};

} // namespace hosts
