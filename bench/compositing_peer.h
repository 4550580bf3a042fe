// The compositing job of bench/compositing.cpp done by ncurses panels, in
// its own file so that the curses macros stay out of the framework's code.
#pragma once

#include <memory>

namespace bench {

inline constexpr int DESK_COLUMNS = 80;
inline constexpr int DESK_ROWS = 30;
inline constexpr int WINDOW_COLUMNS = 40;
inline constexpr int WINDOW_ROWS = 12;
inline constexpr int WINDOW_COUNT = 20;

// Where window i starts: stacked down and across the desk.
constexpr int window_x(int i) { return (i * 7) % 39; }
constexpr int window_y(int i) { return 1 + (i * 3) % 17; }

// The front window's path: one cell diagonally per move, bouncing off
// columns 0 and 39 and rows 1 and 17.
struct Bounce {
    int x = 0;
    int y = 1;
    int dx = 1;
    int dy = 1;

    void step()
    {
        x += dx;
        y += dy;
        if (x <= 0 || x >= 39)
            dx = -dx;
        if (y <= 1 || y >= 17)
            dy = -dy;
    }
};

// Twenty framed windows of ten text lines over a checkered background on
// an 80 x 30 terminal whose output goes to /dev/null.
class PanelsPeer {
public:
    PanelsPeer();
    ~PanelsPeer();
    PanelsPeer(const PanelsPeer&) = delete;
    PanelsPeer& operator=(const PanelsPeer&) = delete;

    // False when the terminal could not be set up.
    bool ready() const;
    // Moves the front panel one step and brings the screen up to date.
    void move();

private:
    struct Screen;
    std::unique_ptr<Screen> screen_;
    Bounce path_;
};

} // namespace bench
