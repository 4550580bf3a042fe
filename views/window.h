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

class ScrollBar;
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

// Where `standard_scroll_bar` puts a bar, and whether it sees the keys the
// current subview leaves.
inline constexpr uint16_t BAR_HORIZONTAL = 0x0000;
inline constexpr uint16_t BAR_VERTICAL = 0x0001;
inline constexpr uint16_t BAR_HANDLE_KEYBOARD = 0x0002;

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

    // A new bar inserted on the frame: a vertical one on the right border
    // between the corners, a horizontal one on the bottom border two cells
    // in from each end. Absent when there was no memory for it.
    ScrollBar* standard_scroll_bar(uint16_t bar_options);

    uint8_t flags = WINDOW_ALL;
    Rect zoom_rect;
    uint16_t number = 0;
    uint16_t window_palette = WINDOW_BLUE;
    WindowFrame* frame = nullptr;          // a subview; cleared when the frame leaves the window
    OwnedString* title_text = nullptr;     // owning; absent when the title is empty

protected:
    ~Window() override;

private:
    bool is_for_me(const Event& event) const;
};

} // namespace corvane
