#include "hosts/sdl/sdl_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace hosts {

namespace {

constexpr int DEFAULT_REFRESH_HZ = 60;
constexpr uint32_t PUMP_INTERVAL_MS = 100;
// The window opens at the largest whole scale that leaves this share of
// the desktop free for everything else.
constexpr int DESKTOP_SHARE_PERCENT = 90;

// Whether the renderer draws with a GL whose "hardware" is the CPU (Mesa's
// llvmpipe, softpipe, swrast, as under Xvfb): then SDL's own software path
// costs a fraction of it for our one texture.
bool is_software_gl(SDL_Renderer* renderer)
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int GL_RENDERER = 0x1F01;
    const unsigned char* name = get_string ? get_string(GL_RENDERER) : nullptr;
    if (!name)
        return false;
    std::string text(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (text.find(soft) != std::string::npos)
            return true;
    return false;
}

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The display the variables name, for messages.
std::string display_named()
{
    std::string x = environment("DISPLAY");
    std::string wayland = environment("WAYLAND_DISPLAY");
    if (!x.empty() && !wayland.empty())
        return "DISPLAY=" + x + " or WAYLAND_DISPLAY=" + wayland;
    if (!wayland.empty())
        return "WAYLAND_DISPLAY=" + wayland;
    if (!x.empty())
        return "DISPLAY=" + x;
    return "DISPLAY or WAYLAND_DISPLAY";
}

// With one display variable set, the library goes straight to that
// window system, rather than trying the others (and printing their
// complaints); SDL_VIDEODRIVER in the environment still wins.
void prefer_named_window_system()
{
    bool x = !environment("DISPLAY").empty();
    bool wayland = !environment("WAYLAND_DISPLAY").empty();
    if (x != wayland)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, x ? "x11" : "wayland");
}

// Drivers that run without any display at all: chosen on request they
// serve tests, but as a fallback they show the PC to nobody.
bool is_unseen_driver(const char* name)
{
    return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}

int pc_button(uint8_t sdl_button)
{
    switch (sdl_button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

} // namespace

SdlWindow::~SdlWindow()
{
    if (prescaled_)
        SDL_DestroyTexture(prescaled_);
    if (frame_)
        SDL_DestroyTexture(frame_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    if (sdl_started_)
        SDL_Quit();
}

bool SdlWindow::open(const std::string& title, const WindowOptions& options, std::string& error)
{
    prefer_named_window_system();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = "no window can be opened: nothing answers at " + display_named() + " (" + SDL_GetError() + ")";
        return false;
    }
    sdl_started_ = true;
    if (is_unseen_driver(SDL_GetCurrentVideoDriver()) && environment("SDL_VIDEODRIVER").empty()) {
        error = "no window can be opened: nothing answers at " + display_named();
        return false;
    }
    scaling_ = options.scaling;

    int scale = options.scale;
    SDL_Rect usable;
    if (scale <= 0) {
        scale = 1;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
            scale = PictureLayout::window_scale_for(usable.w * DESKTOP_SHARE_PERCENT / 100,
                                                    usable.h * DESKTOP_SHARE_PERCENT / 100);
    }
    uint32_t flags = SDL_WINDOW_RESIZABLE | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               PICTURE_UNIT_WIDTH * scale, PICTURE_UNIT_HEIGHT * scale, flags);
    if (!window_) {
        error = std::string("no window can be opened: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, PICTURE_UNIT_WIDTH / 2, PICTURE_UNIT_HEIGHT / 2);
    // No vsync: presenting must never hold the PC up. We pace frames ourselves.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    bool chosen_by_user = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    if (renderer_ && !chosen_by_user && is_software_gl(renderer_)) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        // The window's own surface then goes to the X server directly too.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (!renderer_)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
#if defined(SDL_VIDEO_DRIVER_X11)
    if (SDL_GetWindowWMInfo(window_, &wm) && wm.subsystem == SDL_SYSWM_X11)
        display_fd_ = ConnectionNumber(wm.info.x11.display);
#endif
    // Keys come as positions; no text input or on-screen keyboard is wanted.
    SDL_StopTextInput();
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    return true;
}

void SdlWindow::present(const uint32_t* xrgb, int width, int height, const std::vector<LineSpan>& changed)
{
    if (!renderer_ || width <= 0 || height <= 0)
        return;
    bool whole = false;
    if (!frame_ || frame_w_ != width || frame_h_ != height) {
        whole = true;
        if (frame_)
            SDL_DestroyTexture(frame_);
        frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!frame_)
            return;
        SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
        frame_w_ = width;
        frame_h_ = height;
    }
    const int pitch = width * int(sizeof(uint32_t));
    if (whole) {
        SDL_UpdateTexture(frame_, nullptr, xrgb, pitch);
    } else {
        for (const LineSpan& span : changed) {
            int first = std::max(span.first, 0);
            int end = std::min(span.first + span.count, height);
            if (first >= end)
                continue;
            SDL_Rect lines = {0, first, width, end - first};
            SDL_UpdateTexture(frame_, &lines, xrgb + size_t(first) * size_t(width), pitch);
        }
    }

    int out_w = 0;
    int out_h = 0;
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    layout_.update(out_w, out_h, width, height, scaling_);
    const PictureRect& t = layout_.target();
    SDL_Rect target = {t.x, t.y, t.w, t.h};

    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Texture* source = frame_;
    if (!layout_.is_exact()) {
        // Whole-pixel enlargement first, then a smooth step down to the
        // target: pixel edges stay crisp, and uneven line heights (350 lines
        // stretched to 4:3, any fitted size) do not show as a pattern.
        int pw = width * layout_.prescale_x();
        int ph = height * layout_.prescale_y();
        if (!prescaled_ || prescaled_w_ != pw || prescaled_h_ != ph) {
            if (prescaled_)
                SDL_DestroyTexture(prescaled_);
            prescaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, pw, ph);
            prescaled_w_ = pw;
            prescaled_h_ = ph;
            if (prescaled_)
                SDL_SetTextureScaleMode(prescaled_, SDL_ScaleModeLinear);
        }
        if (prescaled_ && SDL_SetRenderTarget(renderer_, prescaled_) == 0) {
            SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
            SDL_SetRenderTarget(renderer_, nullptr);
            source = prescaled_;
        }
    }
    SDL_RenderCopy(renderer_, source, nullptr, &target);
    SDL_RenderPresent(renderer_);
}

bool SdlWindow::poll(WindowEvent& event)
{
    SDL_Event sdl;
    while (SDL_PollEvent(&sdl))
        if (translate(sdl, event))
            return true;
    return false;
}

bool SdlWindow::wait(WindowEvent& event, int timeout_ms)
{
    // Each look at the queue is a round of system calls to the window
    // system, which is what an idle program spends its time on: after a
    // timeout there is nothing more to look for.
    // With the connection at hand, sleeping on it costs one system call;
    // the library's own wait asks the connection a dozen times on each wake.
    // Some events (a quit on SIGINT or SIGTERM) arrive only when the queue
    // is pumped, so it is, now and then, even when the connection is quiet.
    if (display_fd_ >= 0) {
        uint32_t now = SDL_GetTicks();
        if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) && now - last_pump_ms_ < PUMP_INTERVAL_MS) {
            struct pollfd p = {display_fd_, POLLIN, 0};
            if (::poll(&p, 1, std::max(timeout_ms, 0)) == 0)
                return false;
        }
        last_pump_ms_ = SDL_GetTicks();
        return poll(event);
    }
    SDL_Event sdl;
    if (!SDL_WaitEventTimeout(&sdl, std::max(timeout_ms, 0)))
        return false;
    return translate(sdl, event) || poll(event);
}

bool SdlWindow::translate(const SDL_Event& sdl, WindowEvent& event)
{
    event = WindowEvent{};
    switch (sdl.type) {
    case SDL_QUIT:
        event.kind = WindowEvent::Kind::QUIT;
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        event.kind = sdl.type == SDL_KEYDOWN ? WindowEvent::Kind::KEY_DOWN : WindowEvent::Kind::KEY_UP;
        event.scancode = int(sdl.key.keysym.scancode);
        event.repeat = sdl.key.repeat != 0;
        event.alt = (sdl.key.keysym.mod & KMOD_ALT) != 0;
        event.ctrl = (sdl.key.keysym.mod & KMOD_CTRL) != 0;
        return true;
    case SDL_MOUSEMOTION:
        event.kind = WindowEvent::Kind::MOUSE_MOVE;
        to_drawing_pixels(sdl.motion.x, sdl.motion.y, event.x, event.y);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        event.button = pc_button(sdl.button.button);
        if (event.button < 0)
            return false;
        event.kind = WindowEvent::Kind::MOUSE_BUTTON;
        event.down = sdl.type == SDL_MOUSEBUTTONDOWN;
        to_drawing_pixels(sdl.button.x, sdl.button.y, event.x, event.y);
        return true;
    case SDL_WINDOWEVENT:
        switch (sdl.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
            event.kind = WindowEvent::Kind::REDRAW;
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            event.kind = WindowEvent::Kind::FOCUS_LOST;
            return true;
        default: return false;
        }
    case SDL_RENDER_DEVICE_RESET:
        // The textures are gone with the device: they are made anew.
        if (frame_)
            SDL_DestroyTexture(frame_);
        if (prescaled_)
            SDL_DestroyTexture(prescaled_);
        frame_ = nullptr;
        prescaled_ = nullptr;
        event.kind = WindowEvent::Kind::REDRAW;
        return true;
    case SDL_RENDER_TARGETS_RESET:
        event.kind = WindowEvent::Kind::REDRAW;
        return true;
    default: return false;
    }
}

void SdlWindow::to_drawing_pixels(int wx, int wy, int& x, int& y)
{
    // Window coordinates and drawing pixels differ on scaled desktops.
    int win_w = 0;
    int win_h = 0;
    int out_w = 0;
    int out_h = 0;
    SDL_GetWindowSize(window_, &win_w, &win_h);
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    x = wx;
    y = wy;
    if (win_w > 0 && win_h > 0) {
        x = int(int64_t(wx) * out_w / win_w);
        y = int(int64_t(wy) * out_h / win_h);
    }
}

void SdlWindow::to_picture(int x, int y, int frame_w, int frame_h, int& px, int& py)
{
    int out_w = 0;
    int out_h = 0;
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    PictureLayout layout;
    layout.update(out_w, out_h, frame_w, frame_h, scaling_);
    layout.to_picture(x, y, px, py);
}

void SdlWindow::toggle_fullscreen()
{
    if (!window_)
        return;
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::set_title(const std::string& title)
{
    if (window_)
        SDL_SetWindowTitle(window_, title.c_str());
}

void SdlWindow::show_system_pointer(bool shown)
{
    if (pointer_shown_ == int(shown))
        return;
    pointer_shown_ = int(shown);
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

int SdlWindow::refresh_interval_ms() const
{
    int hz = DEFAULT_REFRESH_HZ;
    SDL_DisplayMode mode;
    if (window_ && SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
        hz = mode.refresh_rate;
    return std::max(1000 / hz, 1);
}

} // namespace hosts
