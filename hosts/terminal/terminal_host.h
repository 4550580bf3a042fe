// The host that shows the PC in the terminal it was started from: the
// screen as coloured text, keys and SGR mouse reports as the PC's keyboard
// and mouse, and the terminal lent to the command shell when DOS runs it.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "hosts/common/launcher.h"
#include "hosts/common/interactive_script.h"
#include "hosts/common/picture_changes.h"
#include "hosts/terminal/key_press_feed.h"
#include "hosts/terminal/terminal_input.h"
#include "hosts/terminal/terminal_screen.h"
#include "hosts/terminal/terminal_session.h"
#include "platform/host.h"

namespace hosts {

// Null, with the reason in `error`, when standard input and output are not
// a terminal.
std::unique_ptr<pc::Host> make_terminal_host(const LaunchOptions& options, std::string& error);

class TerminalHost final : public pc::Host {
public:
    TerminalHost(ColourDepth depth, BlockSet blocks);
    ~TerminalHost() override;
    TerminalHost(const TerminalHost&) = delete;
    TerminalHost& operator=(const TerminalHost&) = delete;

    bool start(const LaunchOptions& options, std::string& error);

    void wait_for_input(pc::Machine& machine, int timeout_ms) override;
    void service(pc::Machine& machine) override;
    int run_host_program(pc::Machine& machine, const std::string& path, const std::vector<std::string>& args) override;
    void power_off(pc::Machine& machine, int exit_code) override;

private:
    // Reads what the terminal sent, waiting up to `timeout_ms`.
    void read_terminal(pc::Machine& machine, int timeout_ms);
    // Hands queued input to the PC as fast as it takes it.
    bool deliver(pc::Machine& machine);
    void deliver_mouse(pc::Machine& machine, const MouseReport& mouse);
    // Answers of the terminal about itself, rather than input for the PC.
    void take_mode_reports();
    void present(pc::Machine& machine, bool now);

    TerminalSession session_;
    TerminalInput input_;
    TerminalScreen screen_;
    std::deque<TerminalEvent> queue_;
    KeyPressFeed keys_;
    std::vector<TerminalEvent> parsed_;
    std::string output_;
    PictureChanges changes_;

    InteractiveScript script_;

    bool dirty_ = true;
    int columns_ = 80;
    int rows_ = 24;
    uint64_t last_present_ms_ = 0;
    uint64_t last_input_ms_ = 0;
    // Until when the last line says that only part of the screen is shown.
    uint64_t notice_until_ms_ = 0;
    // The text cursor as last drawn, so that a move alone is shown too.
    int cursor_state_[3] = {-1, -1, -1};
};

} // namespace hosts
