/*
 * Reads an input script and plays it into the machine's keyboard and mouse. The text is split into
 * tokens and parsed into ScriptCommands before anything runs, so mistakes of form show up at load
 * time. The host then calls step again and again; each call carries out commands until the program
 * has to run, time has to pass, or the script ends. A command that needs several steps keeps its
 * place in phase_ and item_, which step resets when the command is complete. Failed expectations
 * and files that cannot be written are counted and the script goes on, while a cell off the screen
 * stops it.
 */
#include "hosts/common/script.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "hosts/common/host_path.h"
#include "hosts/common/launcher.h"
#include "hosts/common/screen_text.h"
#include "platform/bios_data.h"
#include "platform/keyboard.h"
#include "platform/keyboard_layout.h"
#include "platform/keyboard_scan_codes.h"
#include "platform/machine.h"
#include "platform/mouse_driver.h"
#include "platform/output_file.h"
#include "platform/png_writer.h"
#include "platform/timer.h"

namespace hosts {

namespace {

// Two clicks on the same cell come at least this many ticks apart, so they
// are never taken for a double click, however slow the program's setting
// (its mouse dialog allows up to 20).
constexpr uint64_t CLICK_SEPARATION_TICKS = 21;
// A first bound at load time, when the video mode is not known yet. The real size of the screen is
// checked when the command runs, by pointer_inside and check_row.
constexpr int MAX_CELL = 1000;
constexpr uint32_t MAX_WAIT_TICKS = 100000000;
// A script is a short text; more than this is not one (a device, a
// binary, a runaway generator) and is refused before it fills memory.
constexpr size_t MAX_SCRIPT_BYTES = size_t(4) << 20;
constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

// What running one command left to do.
enum class Outcome {
    NEXT,         // done; go on with the next command at once
    DONE_RUN,     // done; the program must run before the next
    PENDING_RUN,  // not done; the program must run, then call again
    PENDING_WAIT, // not done; real time must pass
    // Ends the script, for its own `quit` as well as for a cell off the screen. It counts as done,
    // so step moves past the command.
    QUIT,
};

// `quoted` is kept because quotes carry meaning: "quit" in quotes is no command, `type` and
// `expect` insist on a quoted text, and numbers, buttons and key names must not be quoted.
struct Token {
    std::string text;
    bool quoted = false;
};

// Splits a line into words and quoted strings (\" and \\ inside quotes);
// '#' outside quotes starts a comment.
bool tokenize(std::string_view line, std::vector<Token>& tokens, std::string& error)
{
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        // A carriage return counts as a blank, so files with CR LF line ends parse the same.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            Token t;
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char q = line[i++];
                if (q == '"') {
                    closed = true;
                    break;
                }
                // A backslash escapes only a quote or another backslash and otherwise stands for
                // itself: "C:\TMP" keeps its backslash, while "a\"b" gives a"b.
                if (q == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\'))
                    q = line[i++];
                t.text += q;
            }
            if (!closed) {
                error = "unterminated string";
                return false;
            }
            tokens.push_back(std::move(t));
        } else {
            Token t;
            // A word ends at a blank and at nothing else, so '#' and '"' inside it are ordinary
            // characters: Alt+# is one word, and '#' opens a comment only where a word could
            // start.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                t.text += line[i++];
            tokens.push_back(std::move(t));
        }
    }
    return true;
}

bool parse_number(const Token& token, uint32_t limit, uint32_t& value)
{
    // Ten digits are enough for every 32-bit number and at most 9999999999, which the 64-bit sum
    // holds easily. The limit is then tested before the value is narrowed.
    if (token.quoted || token.text.empty() || token.text.size() > 10)
        return false;
    uint64_t v = 0;
    for (char c : token.text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    if (v > limit)
        return false;
    value = static_cast<uint32_t>(v);
    return true;
}

bool parse_cell(const Token& col, const Token& row, int& c, int& r)
{
    // Both numbers are parsed before either result is written, so a bad row does not leave a new
    // column behind.
    uint32_t a = 0, b = 0;
    if (!parse_number(col, MAX_CELL, a) || !parse_number(row, MAX_CELL, b))
        return false;
    c = static_cast<int>(a);
    r = static_cast<int>(b);
    return true;
}

bool parse_button(const Token& token, MouseButton& button)
{
    if (token.quoted)
        return false;
    if (token.text == "left")
        button = MouseButton::LEFT;
    else if (token.text == "right")
        button = MouseButton::RIGHT;
    else
        return false;
    return true;
}

// The button number that host_button is given: 0 for left, 1 for right. Press and release both go
// through here and so agree.
int button_index(MouseButton button)
{
    return button == MouseButton::LEFT ? 0 : 1;
}

// Parses one line; false with `error` set when it is malformed. An empty
// or comment line gives no command.
bool parse_line(std::string_view line, std::vector<ScriptCommand>& out, int line_number, std::string& error)
{
    std::vector<Token> t;
    if (!tokenize(line, t, error))
        return false;
    if (t.empty())
        return true;
    if (t[0].quoted) {
        error = "a command must come first";
        return false;
    }
    // A reference into the token list, so `t` must stay as it is while the command is parsed.
    const std::string& word = t[0].text;
    size_t args = t.size() - 1;
    ScriptCommand command;
    command.line = line_number;
    // Returns false so that a branch can set the message and leave in one statement.
    auto wrong = [&](const char* usage) {
        error = std::string("usage: ") + usage;
        return false;
    };

    if (word == "key") {
        if (args == 0)
            return wrong("key NAME ...");
        command.op = ScriptOp::KEY;
        for (size_t i = 1; i < t.size(); ++i) {
            KeyStroke stroke;
            // One unknown name refuses the whole line; the keys before it were only gathered in
            // `command`, which is dropped.
            if (t[i].quoted || !parse_key_name(t[i].text, stroke)) {
                error = "unknown key \"" + t[i].text + "\"";
                return false;
            }
            command.keys.push_back(std::move(stroke));
        }
    } else if (word == "type") {
        if (args != 1 || !t[1].quoted)
            return wrong("type \"TEXT\"");
        command.op = ScriptOp::TYPE;
        command.text = t[1].text;
        // The text is turned into keys at load time, so a character that no key types is found
        // before the program starts.
        for (char c : command.text) {
            KeyStroke stroke;
            if (!key_for_char(c, stroke)) {
                // Given as a number because the character may not be printable. The cast keeps
                // bytes above 127 positive: the first byte of a UTF-8 "é" is reported as 195.
                error = "no key types the character " + std::to_string(static_cast<unsigned char>(c));
                return false;
            }
            command.keys.push_back(std::move(stroke));
        }
    } else if (word == "down" || word == "up") {
        KeyStroke stroke;
        if (args != 1 || t[1].quoted)
            return wrong(word == "down" ? "down NAME" : "up NAME");
        if (!parse_key_name(t[1].text, stroke)) {
            error = "unknown key \"" + t[1].text + "\"";
            return false;
        }
        command.op = word == "down" ? ScriptOp::DOWN : ScriptOp::UP;
        command.keys.push_back(std::move(stroke));
    } else if (word == "move") {
        command.op = ScriptOp::MOVE;
        if (args != 2 || !parse_cell(t[1], t[2], command.col, command.row))
            return wrong("move COL ROW");
    } else if (word == "press" || word == "release") {
        command.op = word == "press" ? ScriptOp::PRESS : ScriptOp::RELEASE;
        // The button may be left out; command.button then keeps its default.
        if (args > 1 || (args == 1 && !parse_button(t[1], command.button)))
            return wrong(word == "press" ? "press [left|right]" : "release [left|right]");
    } else if (word == "click") {
        command.op = ScriptOp::CLICK;
        if (args < 2 || args > 3 || !parse_cell(t[1], t[2], command.col, command.row)
            || (args == 3 && !parse_button(t[3], command.button)))
            return wrong("click COL ROW [left|right]");
    } else if (word == "double-click") {
        command.op = ScriptOp::DOUBLE_CLICK;
        if (args != 2 || !parse_cell(t[1], t[2], command.col, command.row))
            return wrong("double-click COL ROW");
    } else if (word == "drag") {
        command.op = ScriptOp::DRAG;
        if (args != 4 || !parse_cell(t[1], t[2], command.col, command.row)
            || !parse_cell(t[3], t[4], command.col2, command.row2))
            return wrong("drag COL ROW COL ROW");
    } else if (word == "wait") {
        command.op = ScriptOp::WAIT;
        if (args != 1 || !parse_number(t[1], MAX_WAIT_TICKS, command.count))
            return wrong("wait TICKS");
    } else if (word == "idle") {
        command.op = ScriptOp::IDLE;
        if (args != 0)
            return wrong("idle");
    } else if (word == "screenshot" || word == "dump") {
        command.op = word == "dump" ? ScriptOp::DUMP : ScriptOp::SCREENSHOT;
        if (args != 1 || t[1].text.empty())
            return wrong(word == "dump" ? "dump FILE" : "screenshot FILE.png");
        // Made absolute while parsing, so the file's place does not depend on the working
        // directory at the time the command runs. The name may be quoted, which is how it can
        // contain blanks.
        command.text = resolved_output_path(t[1].text);
    } else if (word == "expect") {
        command.op = ScriptOp::EXPECT;
        uint32_t row = 0;
        if (args != 2 || !parse_number(t[1], MAX_CELL, row) || !t[2].quoted)
            return wrong("expect ROW \"TEXT\"");
        command.row = static_cast<int>(row);
        command.text = t[2].text;
    } else if (word == "quit") {
        command.op = ScriptOp::QUIT;
        if (args != 0)
            return wrong("quit");
    } else {
        error = "unknown command \"" + word + "\"";
        return false;
    }
    out.push_back(std::move(command));
    return true;
}

// The modifier keys to hold around a key. Typed letters allow for Caps
// Lock, so "type" gives the text as written.
std::vector<uint16_t> stroke_modifiers(const KeyStroke& stroke)
{
    std::vector<uint16_t> modifiers = stroke.modifiers;
    // With Caps Lock on, Shift gives the small letter. For "a", which needs no modifier, Shift is
    // added; for "A", which has Shift, it is taken away, so both come out as written.
    if (stroke.letter && (pc::peek8(pc::BDA_SHIFT_FLAGS) & pc::SHIFT_CAPS_LOCK)) {
        if (modifiers.empty())
            modifiers.push_back(pc::SCAN_LEFT_SHIFT);
        else
            modifiers.clear();
    }
    return modifiers;
}

void press_modifiers(pc::Machine& machine, const std::vector<uint16_t>& modifiers)
{
    for (uint16_t m : modifiers)
        machine.keyboard().host_key(m, true);
}

void release_modifiers(pc::Machine& machine, const std::vector<uint16_t>& modifiers)
{
    // Released in the reverse order of pressing, as fingers would: Ctrl, Shift down, then Shift,
    // Ctrl up.
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
        machine.keyboard().host_key(*it, false);
}

// The cell size of the current video mode in picture pixels.
void cell_pixels(const pc::MouseGeometry& g, int& width, int& height)
{
    // In text modes the mouse's virtual screen is 8 units wide per column. A virtual width of 640
    // means 80 columns, and a picture 720 pixels wide then has cells of 9 pixels. Graphics modes
    // count in cells of 8. The lower bounds of 1 guard the divisions against an empty geometry.
    width = g.text ? g.picture_width / std::max(g.virtual_width / 8, 1) : 8;
    height = std::max(g.cell_height, 1);
}

void screen_cells(int& columns, int& rows)
{
    pc::MouseGeometry g = pc::current_mouse_geometry();
    int width = 0;
    int height = 0;
    cell_pixels(g, width, height);
    // Whole cells only: a picture of 350 lines with cells of 14 has 25 rows, and a partial cell at
    // the edge would not count.
    columns = g.picture_width / width;
    rows = g.picture_height / height;
}

} // namespace

bool read_script_file(const std::string& path, std::string& text, std::string& error)
{
    std::error_code ec;
    // Asked first because on Linux fopen opens a folder for reading without complaint, and only
    // the read fails.
    if (std::filesystem::is_directory(path, ec)) {
        error = path + ": is a folder, not a script";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    text.clear();
    char buffer[65536];
    bool failed = false;
    // Reading stops once the text is past the limit, so an endless source costs at most one buffer
    // more than 4 MB. A file of exactly 4 MB is still accepted.
    while (text.size() <= MAX_SCRIPT_BYTES) {
        size_t n = std::fread(buffer, 1, sizeof buffer, file);
        text.append(buffer, n);
        // fread comes back short either at the end of the file or on an error; ferror tells which.
        if (n < sizeof buffer) {
            failed = std::ferror(file) != 0;
            break;
        }
    }
    // Saved before fclose, which may set errno itself.
    int read_errno = errno;
    std::fclose(file);
    if (failed) {
        error = path + ": " + std::strerror(read_errno);
        return false;
    }
    if (text.size() > MAX_SCRIPT_BYTES) {
        error = path + ": is larger than " + std::to_string(MAX_SCRIPT_BYTES >> 20) + " MB, too large for a script";
        return false;
    }
    return true;
}

bool ScriptRunner::load_file(const std::string& path, std::string& error)
{
    std::string text;
    if (!read_script_file(path, text, error))
        return false;
    return load_text(text, path, error);
}

bool ScriptRunner::load_text(std::string_view text, const std::string& name, std::string& error)
{
    // Loading starts a fresh runner: commands, position, counts and reports still held are
    // dropped. The choice to hold reports belongs to the host, which may have made it before
    // loading, so it is carried over.
    bool hold = hold_reports_;
    *this = ScriptRunner{};
    hold_reports_ = hold;
    name_ = name;
    // Editors may start a UTF-8 file with a byte-order mark; UTF-16 is
    // another encoding altogether, which no line of ours could be in.
    if (text.substr(0, UTF8_BOM.size()) == UTF8_BOM)
        text.remove_prefix(UTF8_BOM.size());
    if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF") {
        error = name + ": is UTF-16 text; a script is UTF-8 (or ASCII) text";
        return false;
    }
    return append_text(text, error);
}

bool ScriptRunner::append_text(std::string_view text, std::string& error)
{
    // Commands gather here first. commands_ and lines_read_ change only after the whole text has
    // parsed, so a mistake in the last line adds nothing at all.
    std::vector<ScriptCommand> added;
    // Numbering goes on from the text before, so messages about appended lines count from the
    // start of the script. Appended text begins a new line even if the earlier text had no final
    // line break.
    int line_number = lines_read_;
    size_t start = 0;
    // A line break ends a line; it starts one only when text follows.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        ++line_number;
        std::string_view line = text.substr(start, end - start);
        std::string message;
        if (line.find('\0') != std::string_view::npos) {
            error = name_ + ":" + std::to_string(line_number) + ": a NUL byte: the file is not a text file";
            return false;
        }
        if (!parse_line(line, added, line_number, message)) {
            error = name_ + ":" + std::to_string(line_number) + ": " + message;
            return false;
        }
        // Steps over the line break. "key a\nquit\n" is 11 characters long: the second line ends
        // at 10, start becomes 11 and the loop ends without counting an empty third line.
        start = end + 1;
    }
    lines_read_ = line_number;
    commands_.insert(commands_.end(), added.begin(), added.end());
    return true;
}

std::string ScriptRunner::position() const
{
    // Names the command that is next or still under way; past the last one there is no line to
    // give.
    if (next_ < commands_.size())
        return name_ + ":" + std::to_string(commands_[next_].line);
    return name_ + ": end";
}

void ScriptRunner::report(const ScriptCommand& command, const std::string& message)
{
    std::string line = name_ + ":" + std::to_string(command.line) + ": " + message + "\n";
    // Held reports are for a host whose screen is in use, where text on stderr could land in the
    // middle of the picture.
    if (hold_reports_)
        held_reports_ += line;
    else
        std::fputs(line.c_str(), stderr);
}

std::string ScriptRunner::take_held_reports()
{
    // Hands the text over and leaves the store empty, so no report is given out twice.
    return std::exchange(held_reports_, {});
}

int ScriptRunner::exit_code() const
{
    // A stopped script outranks failed expectations: 2 when it was stopped, 1 when something
    // failed, 0 otherwise.
    if (stopped_)
        return EXIT_USAGE;
    return has_failures() ? 1 : 0;
}

bool ScriptRunner::pointer_inside(const ScriptCommand& command, int col, int row)
{
    int columns = 0;
    int rows = 0;
    screen_cells(columns, rows);
    // Cells count from 0, so an 80 x 25 screen takes columns 0 to 79 and rows 0 to 24. Negative
    // numbers cannot arrive here, since the parser reads digits only.
    if (col < columns && row < rows)
        return true;
    report(command, "cell " + std::to_string(col) + " " + std::to_string(row) + " is outside the "
                        + std::to_string(columns) + " x " + std::to_string(rows) + " screen");
    // Marks the run as stopped for exit_code. The caller still has to end the script by returning
    // QUIT.
    stopped_ = true;
    return false;
}

ScriptProgress ScriptRunner::step(pc::Machine& machine)
{
    // Goes on without leaving while commands finish at once, so several `expect` and `dump` lines
    // in a row all see the same screen.
    while (next_ < commands_.size()) {
        ScriptProgress progress = ScriptProgress::RUN_PROGRAM;
        bool done = run_command(machine, commands_[next_], progress);
        // The result and `progress` are separate answers: a command can be complete and yet need
        // the program to run before the next one, as after a key.
        if (done) {
            ++next_;
            phase_ = 0;
            item_ = 0;
        }
        if (progress != ScriptProgress::FINISHED)
            return progress;
    }
    return ScriptProgress::FINISHED;
}

// Runs (part of) a command. Returns true when the command is complete;
// `progress` FINISHED there means "go on with the next command now".
bool ScriptRunner::run_command(pc::Machine& machine, const ScriptCommand& command, ScriptProgress& progress)
{
    // Translates an Outcome into the two answers step needs, so that each case below ends in one
    // statement.
    auto finish = [&](Outcome outcome) {
        switch (outcome) {
        case Outcome::NEXT:
            progress = ScriptProgress::FINISHED;
            return true;
        case Outcome::DONE_RUN:
            progress = ScriptProgress::RUN_PROGRAM;
            return true;
        case Outcome::PENDING_RUN:
            progress = ScriptProgress::RUN_PROGRAM;
            return false;
        case Outcome::PENDING_WAIT:
            progress = ScriptProgress::WAITING;
            return false;
        case Outcome::QUIT:
            progress = ScriptProgress::QUIT;
            return true;
        }
        return true;
    };

    switch (command.op) {
    case ScriptOp::KEY:
    case ScriptOp::TYPE:
        // One key per step: the program reads it before the next arrives,
        // so long texts never overflow the BIOS buffer.
        // The modifiers of a key stay down until the program has had it,
        // since it may look at the shift flags after reading the key: they
        // go up in the next step, before the next key, or in a step of
        // their own after the last one.
        if (!held_modifiers_.empty()) {
            // Type "Ab" takes two steps: the first holds Shift and types a, the second lets Shift
            // go and types b. "key Shift+Tab" also takes two, the second only to release Shift.
            release_modifiers(machine, held_modifiers_);
            held_modifiers_.clear();
            if (item_ >= command.keys.size())
                return finish(Outcome::DONE_RUN);
        }
        // Reached with no keys left only for an empty text. Nothing was sent, so the next command
        // can follow at once.
        if (item_ >= command.keys.size())
            return finish(Outcome::NEXT);
        {
            const KeyStroke& stroke = command.keys[item_++];
            held_modifiers_ = stroke_modifiers(stroke);
            press_modifiers(machine, held_modifiers_);
            machine.keyboard().host_key(stroke.scan, true);
            machine.keyboard().host_key(stroke.scan, false);
        }
        // With modifiers still down, the command is not finished even after its last key; another
        // call has to release them.
        return finish(item_ >= command.keys.size() && held_modifiers_.empty() ? Outcome::DONE_RUN
                                                                               : Outcome::PENDING_RUN);
    case ScriptOp::DOWN:
        // The key stays down after this command, modifiers included. `up` undoes it in the
        // opposite order, the key first.
        press_modifiers(machine, stroke_modifiers(command.keys[0]));
        machine.keyboard().host_key(command.keys[0].scan, true);
        return finish(Outcome::DONE_RUN);
    case ScriptOp::UP:
        machine.keyboard().host_key(command.keys[0].scan, false);
        release_modifiers(machine, stroke_modifiers(command.keys[0]));
        return finish(Outcome::DONE_RUN);
    case ScriptOp::MOVE:
        if (!pointer_inside(command, command.col, command.row))
            return finish(Outcome::QUIT);
        move_pointer(machine, command.col, command.row);
        return finish(Outcome::DONE_RUN);
    case ScriptOp::PRESS: {
        ScriptProgress p;
        // Press_button may ask for time to pass first. The command then stays current and is tried
        // again in the next step.
        if (!press_button(machine, command.button, false, p)) {
            progress = p;
            return false;
        }
        return finish(Outcome::DONE_RUN);
    }
    case ScriptOp::RELEASE:
        machine.mouse().host_button(button_index(command.button), false);
        return finish(Outcome::DONE_RUN);
    case ScriptOp::CLICK:
    case ScriptOp::DOUBLE_CLICK:
    case ScriptOp::DRAG: {
        // Each phase is one step: move, press, (move,) release, and for a
        // double click press and release again at once.
        const int last_phase = command.op == ScriptOp::CLICK ? 2 : command.op == ScriptOp::DRAG ? 3 : 4;
        if (phase_ == 0) {
            // A cell off the screen is a mistake in the script, and the
            // pointer would stop at the edge and do something else there.
            if (!pointer_inside(command, command.col, command.row)
                || (command.op == ScriptOp::DRAG && !pointer_inside(command, command.col2, command.row2)))
                return finish(Outcome::QUIT);
            // Set before the move, so the next step goes straight to the press. Both ends of a
            // drag were checked by now, so a bad target never leaves a button held down halfway.
            phase_ = 1;
            // When the pointer is on the cell already, no step is spent on a move and the press
            // follows in this same call.
            if (pointer_col_ != command.col || pointer_row_ != command.row) {
                move_pointer(machine, command.col, command.row);
                return finish(Outcome::PENDING_RUN);
            }
        }
        if (phase_ == 1 || (phase_ == 3 && command.op == ScriptOp::DOUBLE_CLICK)) {
            ScriptProgress p;
            // Phase 3 is the second press of a double click and must come quickly, so it skips the
            // wait between clicks. If a first press is put off, phase_ stays at 1 and the press is
            // repeated later.
            if (!press_button(machine, command.button, phase_ == 3, p)) {
                progress = p;
                return false;
            }
        } else if (phase_ == 2 && command.op == ScriptOp::DRAG) {
            move_pointer(machine, command.col2, command.row2);
        } else {
            machine.mouse().host_button(button_index(command.button), false);
        }
        // Compares the phase just done and then advances it; after the last one, step sets phase_
        // back to 0.
        return finish(phase_++ == last_phase ? Outcome::DONE_RUN : Outcome::PENDING_RUN);
    }
    case ScriptOp::WAIT: {
        ScriptProgress p;
        if (!wait_ticks(machine, command.count, p)) {
            progress = p;
            return false;
        }
        return finish(Outcome::NEXT);
    }
    case ScriptOp::IDLE:
        // Lets the program run once without any input or clock change from the script.
        return finish(Outcome::DONE_RUN);
    case ScriptOp::SCREENSHOT:
        if (!pc::write_png(machine, command.text)) {
            report(command, "cannot write the screenshot " + command.text + ": "
                                + write_failure_reason(command.text, errno));
            // A file that cannot be written counts as a failure, like an unmet `expect`, and shows
            // in the exit code while the script carries on.
            ++failures_;
        }
        return finish(Outcome::NEXT);
    case ScriptOp::DUMP: {
        std::string text = format_dump(capture_screen(machine));
        // The callback's result says whether every byte was accepted; write_whole_file gives 0 for
        // success or an error number for the message.
        int err = pc::write_whole_file(command.text, [&](std::FILE* out) {
            return std::fwrite(text.data(), 1, text.size(), out) == text.size();
        });
        if (err != 0) {
            report(command, "cannot write the dump " + command.text + ": " + write_failure_reason(command.text, err));
            ++failures_;
        }
        return finish(Outcome::NEXT);
    }
    case ScriptOp::EXPECT:
        check_row(machine, command);
        return finish(Outcome::NEXT);
    case ScriptOp::QUIT:
        return finish(Outcome::QUIT);
    }
    return finish(Outcome::NEXT);
}

// A virtual clock moves one tick per step, so the program sees every tick;
// a real clock is only watched.
bool ScriptRunner::wait_ticks(pc::Machine& machine, uint32_t ticks, ScriptProgress& progress)
{
    pc::Clock& clock = machine.clock();
    if (clock.kind() == pc::ClockKind::VIRTUAL) {
        // Item_ counts the ticks already given. `wait 3` advances the clock in three calls and
        // completes in the fourth; `wait 0` completes at once.
        if (item_ >= ticks)
            return true;
        ++item_;
        clock.advance_ticks(1);
        progress = ScriptProgress::RUN_PROGRAM;
        // The last tick still needs the program to run; the command is
        // complete on the next call, which finds the count used up.
        return false;
    }
    // The end time is fixed on the first call only. Taken anew in later calls, it would move ahead
    // with the clock and never be reached.
    if (phase_ == 0) {
        wait_until_tick_ = clock.ticks() + ticks;
        phase_ = 1;
    }
    if (clock.ticks() >= wait_until_tick_)
        return true;
    progress = ScriptProgress::WAITING;
    return false;
}

bool ScriptRunner::press_button(pc::Machine& machine, MouseButton button, bool as_double_click,
                                ScriptProgress& progress)
{
    pc::Clock& clock = machine.clock();
    // Only the same button on the same cell could pass for a double click, so a press elsewhere
    // needs no wait. Before the first press there is nothing to compare with.
    bool same_place = pressed_before_ && last_press_button_ == button && last_press_col_ == pointer_col_
        && last_press_row_ == pointer_row_;
    uint64_t now = clock.ticks();
    if (!as_double_click && same_place && now - last_press_tick_ < CLICK_SEPARATION_TICKS) {
        // Let the time pass first, and let the program see it pass.
        if (clock.kind() == pc::ClockKind::VIRTUAL) {
            // Adds just the missing ticks. With the last press at tick 100 and now at 105, 16 are
            // added to reach 121, and the next try finds the full 21 gone.
            clock.advance_ticks(CLICK_SEPARATION_TICKS - (now - last_press_tick_));
            progress = ScriptProgress::RUN_PROGRAM;
        } else {
            progress = ScriptProgress::WAITING;
        }
        return false;
    }
    machine.mouse().host_button(button_index(button), true);
    pressed_before_ = true;
    // Remembered for the comparison at the next press. A double click's second press is recorded
    // too, so a click after it keeps its distance from that one.
    last_press_tick_ = now;
    last_press_button_ = button;
    last_press_col_ = pointer_col_;
    last_press_row_ = pointer_row_;
    return true;
}

// The pointer goes to the centre pixel of the cell in the picture of the
// current video mode.
void ScriptRunner::move_pointer(pc::Machine& machine, int col, int row)
{
    int cell_width = 0;
    int cell_height = 0;
    // Asked anew for each move, because the program may have changed the video mode since the
    // last.
    cell_pixels(pc::current_mouse_geometry(), cell_width, cell_height);
    // With cells of 9 x 16, column 10 and row 2 give the pixel 94, 40. The centre stays inside the
    // cell even if the position is rounded a little.
    machine.mouse().host_move(col * cell_width + cell_width / 2, row * cell_height + cell_height / 2);
    // The cell is kept, not the pixel: a click compares it to skip a needless move, and
    // press_button to recognise the same place.
    pointer_col_ = col;
    pointer_row_ = row;
}

void ScriptRunner::check_row(pc::Machine& machine, const ScriptCommand& command)
{
    ScreenText screen = capture_screen(machine);
    // Rows count from 0, so row 25 of a 25-row screen fails here, with a message of its own.
    if (command.row >= screen.rows) {
        report(command, "expect failed: the screen has only " + std::to_string(screen.rows) + " rows");
        ++failures_;
        return;
    }
    std::string text = screen_row_utf8(screen, command.row);
    // The text may stand anywhere in the row, and case and blanks must match. Both sides are
    // UTF-8, so a script can look for line-drawing characters by writing them as they appear.
    if (text.find(command.text) == std::string::npos) {
        report(command, "expect failed: row " + std::to_string(command.row) + " has no \"" + command.text
                            + "\"; it reads \"" + text + "\"");
        ++failures_;
    }
}

} // namespace hosts
