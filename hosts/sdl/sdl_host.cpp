/*
 * Runs the PC against a window: input events become keyboard and mouse calls on the machine, and
 * the machine's picture is drawn back into the window. Calls come in through `wait_for_input`,
 * which may sleep, and `service`, which does not; both drain events, send due key repeats and
 * offer a frame. `dirty_` and `changes_` carry drawing work from one call to the next, so a frame
 * held back for pacing is not lost. `start` must succeed before any of this.
 */
#include "hosts/sdl/sdl_host.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "hosts/common/host_clock.h"
#include "hosts/common/host_program.h"
#include "hosts/common/screen_text.h"
#include "hosts/sdl/pointer_overlay.h"
#include "hosts/sdl/scancode_map.h"
#include "hosts/sdl/sdl_window.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse_driver.h"
#include "platform/png_writer.h"
#include "platform/vga.h"

namespace hosts {

namespace {

constexpr const char* WINDOW_TITLE = "codemo";
constexpr uint64_t TITLE_NOTICE_MS = 3000;
constexpr int SCANCODE_RETURN = 40;
constexpr int SCANCODE_KP_ENTER = 88;
constexpr int MAX_SCREENSHOTS = 9999;

} // namespace

std::string next_screenshot_name(const std::string& directory)
{
    namespace fs = std::filesystem;
    // Yields the lowest free number, so gaps are filled: with 0001 and 0003 taken, the result is
    // 0002. When all numbers are taken the result is empty, which `take_screenshot` reports as not
    // saved.
    for (int n = 1; n <= MAX_SCREENSHOTS; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "codemo-%04d.png", n);
        fs::path path = fs::path(directory) / name;
        std::error_code ec;
        if (!fs::exists(path, ec))
            return path.string();
    }
    return {};
}

std::unique_ptr<pc::Host> make_sdl_host(const LaunchOptions& options, std::string& error)
{
    auto host = std::make_unique<SdlHost>();
    if (!host->start(options, error))
        return nullptr;
    return host;
}

SdlHost::SdlHost() : window_(std::make_unique<SdlWindow>()) {}

// Defined here because `SdlWindow` is only forward-declared in the header, and `unique_ptr` needs
// the full type to delete it.
SdlHost::~SdlHost() = default;

bool SdlHost::start(const LaunchOptions& options, std::string& error)
{
    // The script loads first, so a failure there ends the start before a window appears.
    if (!script_.load(options, error))
        return false;
    if (!window_->open(WINDOW_TITLE, options.window, error))
        return false;
    // Can only be asked once the window is open. A 60 Hz display gives 1000 / 60 = 16 ms.
    refresh_ms_ = window_->refresh_interval_ms();
    return true;
}

void SdlHost::wait_for_input(pc::Machine& machine, int timeout_ms)
{
    // When the script has taken a step, this call returns without sleeping.
    if (script_.step(machine)) {
        present(machine, false);
        pump(machine);
        return;
    }
    repeat_keys(machine);
    present(machine, false);

    // Sleep in the window system until something happens, the held-back
    // frame or the next key repeat falls due, or the program's time is up.
    // The wait looks at the queue first, so waiting input is taken at once.
    uint64_t now = host_now_ms();
    int wait = timeout_ms;
    // With a 16 ms interval, a last frame at 1000 and the time now 1010, the sleep is cut to 6 ms;
    // once the frame is overdue it is 0.
    if (dirty_) {
        uint64_t due = last_present_ms_ + uint64_t(refresh_ms_);
        wait = std::min<int>(wait, due > now ? int(due - now) : 0);
    }
    // -1 stands for no repeating key and must stay out of the minimum, or it would cut the sleep
    // to nothing.
    int repeat = typematic_.ms_until_next(now);
    if (repeat >= 0)
        wait = std::min(wait, repeat);
    WindowEvent event;
    bool woken = window_->wait(event, wait);
    if (woken) {
        handle(machine, event);
        pump(machine);
    }
    // The sleep may have ended because a repeat fell due, so repeats are looked at again.
    repeat_keys(machine);
    if (woken || dirty_)
        present(machine, false);
}

void SdlHost::service(pc::Machine& machine)
{
    pump(machine);
    repeat_keys(machine);
    present(machine, false);
}

bool SdlHost::pump(pc::Machine& machine)
{
    bool fed = false;
    WindowEvent event;
    // `handle` stands on the left of the `||` so that it runs for each event; the other way round,
    // events after the first one fed would be taken and dropped.
    while (window_->poll(event))
        fed = handle(machine, event) || fed;
    // Zero means no notice is showing.
    if (title_reset_ms_ != 0 && host_now_ms() >= title_reset_ms_) {
        window_->set_title(WINDOW_TITLE);
        title_reset_ms_ = 0;
    }
    return fed;
}

bool SdlHost::handle(pc::Machine& machine, const WindowEvent& event)
{
    switch (event.kind) {
    case WindowEvent::Kind::QUIT:
        // Closing the window switches the PC off, as its power switch would.
        switched_off_ = true;
        machine.power_off(0);
    case WindowEvent::Kind::KEY_DOWN:
    case WindowEvent::Kind::KEY_UP:
        return handle_key(machine, event);
    case WindowEvent::Kind::MOUSE_MOVE:
        return move_mouse(machine, event);
    case WindowEvent::Kind::MOUSE_BUTTON:
        // The pointer moves first, so the PC sees the button change at the place of the click.
        move_mouse(machine, event);
        machine.mouse().host_button(event.button, event.down);
        return true;
    case WindowEvent::Kind::REDRAW:
        // No line need have changed: `present` then sends an empty span list and the window shows
        // its stored picture again.
        dirty_ = true;
        return false;
    case WindowEvent::Kind::FOCUS_LOST:
        // Keys let go elsewhere never report their release to us.
        release_keys(machine);
        return false;
    case WindowEvent::Kind::NONE: return false;
    }
    return false;
}

bool SdlHost::move_mouse(pc::Machine& machine, const WindowEvent& event)
{
    int x = 0;
    int y = 0;
    window_->to_picture(event.x, event.y, machine.vga().frame_width(), machine.vga().frame_height(), x, y);
    // On an enlarged picture several window pixels fall on one PC pixel, and moves within it are
    // not passed on.
    if (x == mouse_x_ && y == mouse_y_)
        return false;
    mouse_x_ = x;
    mouse_y_ = y;
    machine.mouse().host_move(x, y);
    return true;
}

bool SdlHost::handle_key(pc::Machine& machine, const WindowEvent& event)
{
    if (event.scancode < 0 || size_t(event.scancode) >= WINDOW_KEYS)
        return false;
    // A reference, so that the assignments below update the table itself.
    uint16_t& pressed = pressed_as_[event.scancode];
    if (event.kind == WindowEvent::Kind::KEY_UP) {
        uint16_t scan = pressed;
        pressed = 0;
        // Zero means the PC holds nothing for this key, for example after `release_keys` let it go
        // on loss of focus.
        if (scan == 0 || scan == KEY_SWALLOWED)
            return false;
        machine.keyboard().host_key(scan, false);
        typematic_.release(scan);
        return true;
    }
    // The PC keyboard repeats by itself; the window system's repeats go.
    if (event.repeat || pressed != 0)
        return false;
    if (event.alt && (event.scancode == SCANCODE_RETURN || event.scancode == SCANCODE_KP_ENTER)) {
        // Marking the key keeps its later release from the PC too, which never saw the press.
        pressed = KEY_SWALLOWED;
        window_->toggle_fullscreen();
        dirty_ = true;
        return false;
    }
    if (event.scancode == SDL_SCREENSHOT_SCANCODE) {
        pressed = KEY_SWALLOWED;
        take_screenshot(machine);
        return false;
    }
    // The code can depend on Ctrl, so the one sent is stored: the release matches it even if Ctrl
    // was let go first.
    uint16_t scan = pc_scan_code(event.scancode, event.ctrl);
    if (scan == 0)
        return false;
    pressed = scan;
    machine.keyboard().host_key(scan, true);
    typematic_.press(scan, host_now_ms());
    return true;
}

void SdlHost::repeat_keys(pc::Machine& machine)
{
    // Repeats are further presses with no release between them.
    int due = typematic_.take_due(host_now_ms());
    for (int i = 0; i < due; ++i)
        machine.keyboard().host_key(typematic_.key(), true);
}

void SdlHost::release_keys(pc::Machine& machine)
{
    for (uint16_t& scan : pressed_as_) {
        if (scan != 0 && scan != KEY_SWALLOWED)
            machine.keyboard().host_key(scan, false);
        scan = 0;
    }
    typematic_.release_all();
}

void SdlHost::present(pc::Machine& machine, bool now)
{
    pc::Vga& vga = machine.vga();
    if (changes_.gather(vga))
        dirty_ = true;
    pc::MouseDriver& mouse = machine.mouse();
    // `pointer_state_` starts at -1, so the first call always finds a difference, yet marks no old
    // arrow because only 1 counts as drawn.
    int pointer[3] = {mouse.pointer_shown() ? 1 : 0, mouse.pointer_pixel_x(), mouse.pointer_pixel_y()};
    if (std::memcmp(pointer, pointer_state_, sizeof pointer) != 0) {
        // The lines under the pointer as drawn and as it is now are drawn
        // afresh: that takes the old arrow away.
        if (pointer_state_[0] == 1)
            changes_.mark(pointer_state_[2], POINTER_HEIGHT);
        if (pointer[0])
            changes_.mark(pointer[2], POINTER_HEIGHT);
        std::memcpy(pointer_state_, pointer, sizeof pointer);
        dirty_ = true;
    }
    uint64_t t = host_now_ms();
    // `now` skips the pacing but not the `dirty_` test, so a caller who wants a frame for certain
    // sets `dirty_` first. Marks made above survive this return and add up until a frame is shown.
    if (!dirty_ || (!now && t - last_present_ms_ < uint64_t(refresh_ms_)))
        return;
    int w = vga.frame_width();
    int h = vga.frame_height();
    // A resized buffer is blank, so all lines are marked, and this must happen before `spans` is
    // read.
    if (frame_.size() != size_t(w) * size_t(h)) {
        frame_.assign(size_t(w) * size_t(h), 0);
        changes_.mark_all();
    }
    // Only the lines that changed are converted and sent to the window.
    std::vector<LineSpan> spans = changes_.spans();
    for (const LineSpan& span : spans)
        vga.render_lines(frame_.data(), span.first, span.count);
    // Drawn after the lines are rendered, or they would cover the arrow.
    if (pointer[0])
        draw_pointer(frame_.data(), w, h, pointer[1], pointer[2]);
    window_->show_system_pointer(!pointer[0]);
    window_->present(frame_.data(), w, h, spans);
    changes_.clear();
    dirty_ = false;
    last_present_ms_ = t;
}

void SdlHost::take_screenshot(pc::Machine& machine)
{
    std::error_code ec;
    std::string directory = std::filesystem::current_path(ec).string();
    // If the working directory cannot be read, the name is built on "." instead.
    std::string path = next_screenshot_name(ec ? "." : directory);
    std::string notice;
    if (!path.empty() && pc::write_png(machine, path))
        notice = "saved " + std::filesystem::path(path).filename().string();
    else
        notice = "screenshot not saved";
    std::fprintf(stderr, "codemo: %s\n", notice.c_str());
    window_->set_title(std::string(WINDOW_TITLE) + " - " + notice);
    // A notice set at 10000 is taken down by the first `pump` at or after 13000.
    title_reset_ms_ = host_now_ms() + TITLE_NOTICE_MS;
}

int SdlHost::run_host_program(pc::Machine& machine, const std::string& path, const std::vector<std::string>& args)
{
    // The window keeps showing the PC's text screen while the program runs
    // on the terminal we were started from; without one it gets no input.
    release_keys(machine);
    // Needed for the forced `present` below to draw even when nothing has changed.
    dirty_ = true;
    present(machine, true);
    ChildInput input = isatty(STDIN_FILENO) ? ChildInput::TERMINAL : ChildInput::NONE;
    // The callback keeps the window alive but drops key and mouse events. That is why held keys
    // were released beforehand: their real releases may be lost here. A quit is only noted, and
    // acted on once the program has ended.
    int code = hosts::run_host_program(path, args, input, [this, &machine] {
        WindowEvent event;
        while (window_->wait(event, 40)) {
            if (event.kind == WindowEvent::Kind::QUIT)
                quit_requested_ = true;
            else if (event.kind == WindowEvent::Kind::REDRAW)
                dirty_ = true;
        }
        present(machine, false);
    });
    if (quit_requested_) {
        switched_off_ = true;
        machine.power_off(0);
    }
    return code;
}

void SdlHost::power_off(pc::Machine& machine, int)
{
    // The window closes before the text is written; `window_` is null from here on.
    window_.reset();
    // What the program left on a text screen goes where it was started
    // from, as the terminal host leaves it, unless the user switched off.
    if (!switched_off_ && !script_.is_quitting()) {
        std::string text = text_screen_left(machine);
        std::fwrite(text.data(), 1, text.size(), stdout);
    }
}

} // namespace hosts
