/*
 * Builds a stack of curses windows on a terminal that writes to /dev/null, then moves the top one
 * along the bounce path and refreshes the screen. A failed setup leaves the terminal pointer null,
 * which `ready` reports and the destructor checks, so `move` needs a true `ready` first.
 */
#include "bench/compositing_peer.h"

#include <curses.h>
#include <panel.h>

#include <cstdio>

namespace bench {

struct PanelsPeer::Screen {
    FILE* out = nullptr;
    FILE* in = nullptr;
    SCREEN* term = nullptr;
    WINDOW* back = nullptr;
    PANEL* back_panel = nullptr;
    WINDOW* windows[WINDOW_COUNT] = {};
    PANEL* panels[WINDOW_COUNT] = {};
};

PanelsPeer::PanelsPeer() : screen_(std::make_unique<Screen>())
{
    Screen& s = *screen_;
    s.out = std::fopen("/dev/null", "w");
    s.in = std::fopen("/dev/null", "r");
    if (!s.out || !s.in)
        return;
    s.term = newterm("xterm-256color", s.out, s.in);
    if (!s.term)
        return;
    set_term(s.term);
    resizeterm(DESK_ROWS, DESK_COLUMNS);
    start_color();
    // The background (i + 3) % 8 always differs from the foreground: pair 1 gets 4, pair 5 gets 0.
    for (short i = 1; i < 8; ++i)
        init_pair(i, i, static_cast<short>((i + 3) % 8));
    s.back = newwin(DESK_ROWS, DESK_COLUMNS, 0, 0);
    for (int y = 0; y < DESK_ROWS; ++y)
        for (int x = 0; x < DESK_COLUMNS; ++x)
            mvwaddch(s.back, y, x, ACS_CKBOARD);
    s.back_panel = new_panel(s.back);
    for (int i = 0; i < WINDOW_COUNT; ++i) {
        WINDOW* w = newwin(WINDOW_ROWS, WINDOW_COLUMNS, window_y(i), window_x(i));
        s.windows[i] = w;
        wbkgd(w, static_cast<chtype>(COLOR_PAIR(1 + i % 7)));
        box(w, 0, 0);
        for (int y = 1; y < WINDOW_ROWS - 1; ++y)
            mvwprintw(w, y, 1, "window %2d line %2d text text text", i, y);
        // A new panel goes on top, so the last one made is the front panel that `move` shifts.
        s.panels[i] = new_panel(w);
    }
    // Paints the whole desk once, so that the first `move` sends only differences.
    update_panels();
    doupdate();
}

PanelsPeer::~PanelsPeer()
{
    Screen& s = *screen_;
    if (s.term) {
        for (int i = WINDOW_COUNT - 1; i >= 0; --i) {
            // The panel refers to its window, so it goes first.
            del_panel(s.panels[i]);
            delwin(s.windows[i]);
        }
        del_panel(s.back_panel);
        delwin(s.back);
        endwin();
        delscreen(s.term);
    }
    if (s.out)
        std::fclose(s.out);
    if (s.in)
        std::fclose(s.in);
}

bool PanelsPeer::ready() const { return screen_->term != nullptr; }

void PanelsPeer::move()
{
    path_.step();
    move_panel(screen_->panels[WINDOW_COUNT - 1], path_.y, path_.x);
    update_panels();
    doupdate();
}

} // namespace bench
