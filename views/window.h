// A movable, resizable group with a shadow, a frame around its edge, an
// optional title and number, and the window commands (close, zoom, resize,
// Tab, Alt+digit) that it turns into actions while it is selected.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "objects/owned_string.h"
#include "views/view_group.h"

namespace corvane {

class WindowFrame;

inline constexpr uint16_t TYPE_ID_WINDOW = 7;

// What the user may do with a window; move and grow equal DRAG_MOVE and DRAG_GROW.
inline constexpr uint8_t WINDOW_MOVE = 0x01;
inline constexpr uint8_t WINDOW_GROW = 0x02;
inline constexpr uint8_t WINDOW_CLOSE = 0x04;
inline constexpr uint8_t WINDOW_ZOOM = 0x08;
inline constexpr uint8_t WINDOW_ALL = 0x0F;

// The window palettes, each eight entries of the application palette.
inline constexpr uint16_t WINDOW_BLUE = 0;
inline constexpr uint16_t WINDOW_CYAN = 1;
inline constexpr uint16_t WINDOW_GRAY = 2;

// Titles longer than this are cut.
inline constexpr int MAX_TITLE_LENGTH = 80;
// Numbers in this range are shown in the frame and reached with Alt+digit.
inline constexpr uint16_t MIN_SHOWN_NUMBER = 1;
inline constexpr uint16_t MAX_SHOWN_NUMBER = 9;

class Window : public ViewGroup {
public:
    Window(const Rect& bounds, std::string_view title, uint16_t number);
    explicit Window(Stream& s);

    Palette palette() override;
    void handle_event(Event& event) override;
    void set_state(uint16_t flags, bool enable) override;
    void size_limits(Point& min, Point& max) override;
    // 19: destroy the window if it agrees to CMD_CLOSE.
    virtual void close();
    // 20: the title as the frame shows it; the frame cuts it to its room,
    // so the base ignores `max_length`.
    virtual std::string title(int max_length);
    // 21: the frame to insert, which the constructor calls.
    virtual void make_frame();
    // 22: fill the owner, or go back to `zoom_rect` when it is filled already.
    virtual void zoom();

    void store(Stream& s) const;

    uint8_t flags = WINDOW_ALL;
    Rect zoom_rect;
    uint16_t number = 0;
    uint16_t window_palette = WINDOW_BLUE;
    WindowFrame* frame = nullptr;          // a subview; cleared when the frame is destroyed
    OwnedString* title_text = nullptr;     // owning; absent when the title is empty

protected:
    ~Window() override;

private:
    bool is_for_me(const Event& event) const;
};

} // namespace corvane
