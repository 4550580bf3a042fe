#include "hosts/terminal/terminal_host.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hosts/common/host_clock.h"
#include "hosts/common/host_program.h"
#include "hosts/common/screen_text.h"
#include "platform/bios_data.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/mouse_driver.h"
#include "platform/vga.h"
#include "platform/video_bios.h"

namespace hosts {

namespace {

// A terminal takes a frame in a few milliseconds, but a busy program can
// change the screen far more often than anyone can see.
constexpr uint64_t PRESENT_INTERVAL_MS = 33;
// How long a lone Esc waits for the rest of a sequence.
constexpr uint64_t ESCAPE_TIMEOUT_MS = 40;
// Keys are handed over while the BIOS buffer has fewer than this many.
constexpr int KEY_BUFFER_ROOM = 8;
// How long a terminal too small for the screen says so, after it changes size.
constexpr uint64_t SIZE_NOTICE_MS = 4000;
constexpr int MODE_META_SENDS_ESCAPE = 1036;

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Keys waiting in the BIOS's ring of sixteen words.
int keys_buffered()
{
    constexpr int size = int(pc::BDA_KEY_BUFFER_END - pc::BDA_KEY_BUFFER);
    int head = pc::peek16(pc::BDA_KEY_BUFFER_HEAD);
    int tail = pc::peek16(pc::BDA_KEY_BUFFER_TAIL);
    return ((tail - head) % size + size) % size / 2;
}

} // namespace

std::unique_ptr<pc::Host> make_terminal_host(const LaunchOptions& options, std::string& error)
{
    std::string term = environment("TERM");
    auto host = std::make_unique<TerminalHost>(colour_depth_for(term, environment("COLORTERM")), block_set_for(term));
    if (!host->start(options, error))
        return nullptr;
    return host;
}

TerminalHost::TerminalHost(ColourDepth depth, BlockSet blocks) : screen_(depth, blocks) {}

TerminalHost::~TerminalHost()
{
    session_.leave();
}

bool TerminalHost::start(const LaunchOptions& options, std::string& error)
{
    if (!script_.load(options, error))
        return false;
    // Messages on the terminal we draw on would be lost, and spoil the picture.
    script_.hold_reports();
    if (!session_.enter()) {
        error = "the terminal host needs a terminal on standard input and output (try --host=headless)";
        return false;
    }
    session_.size(columns_, rows_);
    return true;
}

void TerminalHost::wait_for_input(pc::Machine& machine, int timeout_ms)
{
    // The program has polled since the last key, so it has had the key:
    // the shift keys pressed with it come up, and the program takes that
    // in before anything else arrives.
    if (keys_.release_shifts(machine.keyboard())) {
        present(machine, false);
        return;
    }
    if (script_.step(machine)) {
        present(machine, false);
        return;
    }
    read_terminal(machine, 0);
    if (deliver(machine)) {
        present(machine, false);
        return;
    }
    present(machine, false);

    // Nothing for the program: sleep until input comes, the frame we are
    // holding back falls due, or the program's time is up.
    uint64_t now = host_now_ms();
    int wait = timeout_ms;
    if (dirty_) {
        uint64_t due = last_present_ms_ + PRESENT_INTERVAL_MS;
        wait = std::min<int>(wait, due > now ? int(due - now) : 0);
    }
    if (input_.has_pending())
        wait = std::min<int>(wait, int(ESCAPE_TIMEOUT_MS));
    if (screen_.notice_shown() && notice_until_ms_ > now)
        wait = std::min<int>(wait, int(notice_until_ms_ - now));
    read_terminal(machine, wait);
    deliver(machine);
    present(machine, false);
}

void TerminalHost::service(pc::Machine& machine)
{
    read_terminal(machine, 0);
    deliver(machine);
    present(machine, false);
}

void TerminalHost::read_terminal(pc::Machine& machine, int timeout_ms)
{
    std::string bytes;
    if (!session_.read_input(bytes, timeout_ms)) {
        // The terminal is gone: nobody can use the program any more.
        session_.leave();
        machine.power_off(1);
    }
    uint64_t now = host_now_ms();
    parsed_.clear();
    if (!bytes.empty()) {
        input_.feed(bytes, parsed_);
        last_input_ms_ = now;
    } else if (input_.has_pending() && now - last_input_ms_ >= ESCAPE_TIMEOUT_MS) {
        input_.flush(parsed_);
    }
    take_mode_reports();
    queue_.insert(queue_.end(), parsed_.begin(), parsed_.end());
    if (session_.take_resize()) {
        session_.size(columns_, rows_);
        notice_until_ms_ = now + SIZE_NOTICE_MS;
        dirty_ = true;
    }
    // Continued after a suspension: the terminal shows something else now.
    if (session_.take_redraw()) {
        screen_.invalidate();
        dirty_ = true;
    }
}

void TerminalHost::take_mode_reports()
{
    auto is_mode = [](const TerminalEvent& e) { return e.kind == TerminalEvent::Kind::MODE; };
    for (const TerminalEvent& e : parsed_) {
        if (!is_mode(e))
            continue;
        session_.mode_reported(e.mode.mode, e.mode.state);
        // A terminal that knows the mode has taken our Esc prefix for Alt
        // (unless it is stuck in 8-bit meta): characters from U+0080 up are
        // then text, not Alt.
        if (e.mode.mode == MODE_META_SENDS_ESCAPE)
            input_.set_eight_bit_meta(e.mode.state == 0 || e.mode.state == 4);
    }
    parsed_.erase(std::remove_if(parsed_.begin(), parsed_.end(), is_mode), parsed_.end());
}

bool TerminalHost::deliver(pc::Machine& machine)
{
    // One item at a time, once the PC has taken the last one, so a paste
    // fills the BIOS buffer no faster than the program empties it.
    if (queue_.empty() || machine.irq_pending())
        return false;
    const TerminalEvent& e = queue_.front();
    if (e.kind == TerminalEvent::Kind::KEY) {
        if (keys_buffered() >= KEY_BUFFER_ROOM)
            return false;
        keys_.press(machine.keyboard(), e.key);
    } else {
        deliver_mouse(machine, e.mouse);
    }
    queue_.pop_front();
    return true;
}

void TerminalHost::deliver_mouse(pc::Machine& machine, const MouseReport& mouse)
{
    pc::MouseDriver& driver = machine.mouse();
    int x = 0;
    int y = 0;
    screen_.cell_centre(mouse.column, mouse.row, x, y);
    driver.host_move(x, y);
    if (mouse.button >= 0 && mouse.action != MouseAction::MOVE)
        driver.host_button(mouse.button, mouse.action == MouseAction::PRESS);
    // Moved against an edge of a part of the screen: the part follows. A
    // press or release never moves it, so a click stays a click.
    if (mouse.action == MouseAction::MOVE && screen_.follow_pointer(mouse.column, mouse.row))
        dirty_ = true;
}

void TerminalHost::present(pc::Machine& machine, bool now)
{
    if (changes_.gather(machine.vga()))
        dirty_ = true;
    pc::VideoBios& video = machine.video();
    int cursor[3] = {video.cursor_visible() ? 1 : 0, video.cursor_column(), video.cursor_row()};
    if (std::memcmp(cursor, cursor_state_, sizeof cursor) != 0) {
        std::memcpy(cursor_state_, cursor, sizeof cursor);
        dirty_ = true;
    }
    uint64_t t = host_now_ms();
    if (screen_.notice_shown() != (t < notice_until_ms_)) {
        screen_.show_notice(t < notice_until_ms_);
        dirty_ = true;
    }
    if (!dirty_ || (!now && t - last_present_ms_ < PRESENT_INTERVAL_MS))
        return;
    output_.clear();
    // Only the rows that changed are read back from the picture.
    screen_.draw(machine, columns_, rows_, output_, &changes_.lines());
    changes_.clear();
    session_.write(output_);
    // Only a part in view: every move of the mouse is wanted, so that the
    // part can follow it to the edges.
    session_.report_every_move(screen_.is_cropped());
    dirty_ = false;
    last_present_ms_ = t;
}

int TerminalHost::run_host_program(pc::Machine& machine, const std::string& path, const std::vector<std::string>& args)
{
    // The program continues where the PC's text screen left off (the
    // shell's "Type EXIT" line), with the terminal in its ordinary mode.
    dirty_ = true;
    present(machine, true);
    session_.lend();
    int code = hosts::run_host_program(path, args, ChildInput::TERMINAL);
    session_.reclaim();
    session_.size(columns_, rows_);
    input_ = TerminalInput();
    queue_.clear();
    screen_.invalidate();
    dirty_ = true;
    return code;
}

void TerminalHost::power_off(pc::Machine& machine, int)
{
    present(machine, true);
    bool had_terminal = session_.is_active();
    session_.leave();
    // A program that stops on a text screen may have said why there (the
    // driver's "not supported" message): it stays in view below the
    // shell's prompt, as it would on a PC.
    std::string text = had_terminal && !script_.is_quitting() ? text_screen_left(machine) : std::string();
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    std::string reports = script_.take_held_reports();
    std::fwrite(reports.data(), 1, reports.size(), stderr);
}

} // namespace hosts
