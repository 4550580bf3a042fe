// The host that shows the PC in a window: the VGA picture at 4:3 with the
// mouse pointer drawn over it, key positions as the PC's scan codes with
// the keyboard's own repeat, Alt+Enter for full screen and F12 for a
// numbered screenshot. The command shell runs on the terminal we came from.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hosts/common/launcher.h"
#include "hosts/common/interactive_script.h"
#include "hosts/common/picture_changes.h"
#include "hosts/sdl/typematic.h"
#include "platform/host.h"

namespace hosts {

// Null, with the reason in `error`, when no window can be opened.
std::unique_ptr<pc::Host> make_sdl_host(const LaunchOptions& options, std::string& error);

class SdlWindow;
struct WindowEvent;

// The screenshot key, and what its pictures are called: codemo-0001.png,
// codemo-0002.png, ... in the working directory, never overwriting one.
inline constexpr int SDL_SCREENSHOT_SCANCODE = 69;  // F12
std::string next_screenshot_name(const std::string& directory);

class SdlHost final : public pc::Host {
public:
    SdlHost();
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    bool start(const LaunchOptions& options, std::string& error);

    void wait_for_input(pc::Machine& machine, int timeout_ms) override;
    void service(pc::Machine& machine) override;
    int run_host_program(pc::Machine& machine, const std::string& path, const std::vector<std::string>& args) override;
    void power_off(pc::Machine& machine, int exit_code) override;

private:
    // Handles every waiting event; true when one went to the PC.
    bool pump(pc::Machine& machine);
    bool handle(pc::Machine& machine, const WindowEvent& event);
    bool handle_key(pc::Machine& machine, const WindowEvent& event);
    bool move_mouse(pc::Machine& machine, const WindowEvent& event);
    void repeat_keys(pc::Machine& machine);
    void release_keys(pc::Machine& machine);
    void present(pc::Machine& machine, bool now);
    void take_screenshot(pc::Machine& machine);

    std::unique_ptr<SdlWindow> window_;
    InteractiveScript script_;

    // What each window key (by position) pressed on the PC, so that its
    // release lets go of exactly that; KEY_SWALLOWED for keys kept from the PC.
    static constexpr uint16_t KEY_SWALLOWED = 0xFFFF;
    static constexpr size_t WINDOW_KEYS = 512;
    uint16_t pressed_as_[WINDOW_KEYS] = {};
    Typematic typematic_;

    std::vector<uint32_t> frame_;
    PictureChanges changes_;
    bool dirty_ = true;
    uint64_t last_present_ms_ = 0;
    int refresh_ms_ = 16;
    // The pointer as last drawn: shown, x, y.
    int pointer_state_[3] = {-1, -1, -1};
    int mouse_x_ = -1, mouse_y_ = -1;

    uint64_t title_reset_ms_ = 0;
    bool quit_requested_ = false;
    bool switched_off_ = false;  // the window was closed: the power-off is the user's
};

} // namespace hosts
