// The window the PC's picture is shown in, and the only place that talks to
// SDL: it opens the window, draws frames into the 4:3 area with sharp
// scaling, goes full screen, and reports the window system's events in a
// form of our own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/common/picture_changes.h"
#include "hosts/common/window_options.h"
#include "hosts/sdl/picture_layout.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace hosts {

struct WindowEvent {
    enum class Kind { NONE, KEY_DOWN, KEY_UP, MOUSE_MOVE, MOUSE_BUTTON, QUIT, REDRAW, FOCUS_LOST };
    Kind kind = Kind::NONE;
    int scancode = 0;      // KEY_: the key's position (USB HID usage)
    bool repeat = false;   // KEY_DOWN: the window system's own repeat
    bool alt = false;      // KEY_: Alt was held
    bool ctrl = false;     // KEY_: Ctrl was held
    int x = 0, y = 0;      // MOUSE_: drawing pixels of the window (see `to_picture`)
    int button = 0;        // MOUSE_BUTTON: 0 left, 1 right, 2 middle
    bool down = false;     // MOUSE_BUTTON
};

class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // False, with the reason, when no window can be opened: no display
    // server answers, or the library could only draw where nobody sees it.
    bool open(const std::string& title, const WindowOptions& options, std::string& error);

    // Shows a `width` × `height` frame of 0x00RRGGBB pixels of which only
    // the lines in `changed` differ from the frame shown before.
    void present(const uint32_t* xrgb, int width, int height, const std::vector<LineSpan>& changed);

    // The next event, if one is waiting (or comes within `timeout_ms`).
    bool poll(WindowEvent& event);
    bool wait(WindowEvent& event, int timeout_ms);

    // The pixel of a `frame_w` × `frame_h` picture under a mouse event's position.
    void to_picture(int x, int y, int frame_w, int frame_h, int& px, int& py);

    void toggle_fullscreen();
    void set_title(const std::string& title);
    void show_system_pointer(bool shown);
    // Milliseconds between two refreshes of the display the window is on.
    int refresh_interval_ms() const;

private:
    bool translate(const SDL_Event& sdl, WindowEvent& event);
    void to_drawing_pixels(int wx, int wy, int& x, int& y);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frame_ = nullptr;      // the picture at its own size
    SDL_Texture* prescaled_ = nullptr;  // the picture at whole multiples, for smoothing
    int frame_w_ = 0, frame_h_ = 0;
    int prescaled_w_ = 0, prescaled_h_ = 0;
    PictureLayout layout_;
    Scaling scaling_ = Scaling::FIT;
    bool sdl_started_ = false;
    int display_fd_ = -1;  // the window system's connection, where it has one
    uint32_t last_pump_ms_ = 0;
    int pointer_shown_ = -1;
};

} // namespace hosts
