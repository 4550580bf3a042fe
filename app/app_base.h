// The application's view side: the root group, as large as the screen and
// with the screen as its image, holding the desktop, the status line and the
// menu bar. It is the one source of events for every modal loop, gives the
// status line the first look, selects windows by Alt+digit and quits.
#pragma once

#include <cstdint>

#include "core/event.h"
#include "views/view_group.h"

namespace corvane {

class AppBase;
class Desktop;
class MenuBar;
class StatusLine;

// The palettes an application supplies, chosen by the screen set-up.
inline constexpr uint16_t PALETTE_COLOR = 0;
inline constexpr uint16_t PALETTE_BLACK_WHITE = 1;
inline constexpr uint16_t PALETTE_MONOCHROME = 2;

// Entries of the application palette that the framework's own classes use:
// 1 the backdrop, 2-7 menus and status line, 8-31 three window palettes of
// eight, 32-63 dialogs and their controls.
inline constexpr int APP_PALETTE_SIZE = 63;

// The running application (absent before it is built and after it is
// destroyed) and the three views it owns.
extern AppBase* application;
extern Desktop* desktop;
extern StatusLine* status_line;
extern MenuBar* menu_bar;
// The one event kept by put_event; EVT_NOTHING when empty.
extern Event pending_event;
extern uint16_t app_palette;

class AppBase : public ViewGroup {
public:
    // The root group over the screen the video part has set up. The screen
    // set-up and the three views come from `make_views`, once the object's
    // class is complete: C++ dispatches calls made inside a constructor to
    // the class being built, so the `make_` slots of a derived application
    // are reached only after its own constructor has begun. A derived
    // application calls `make_views` at the start of its constructor's
    // body; `run` makes them if nobody did.
    AppBase();
    // The application is usually a static object; destruction takes the
    // views down (see `destroy`).
    ~AppBase() override;

    // Destroys the desktop, the menu bar and the status line (and anything
    // else left inside) and makes `application` absent. The application
    // object itself is not freed: it is not on the heap.
    void destroy() override;
    void get_event(Event& event) override;
    Palette palette() override;
    void handle_event(Event& event) override;
    void put_event(const Event& event) override;

    // 19: the work done whenever no input is waiting.
    virtual void idle();
    // 20: `desktop` between the first and the last line.
    virtual void make_desktop();
    // 21: `menu_bar` on the first line; the base one has no menus.
    virtual void make_menu_bar();
    // 22: shadows, markers and the palette choice for the screen mode.
    virtual void setup_screen();
    // 23: `status_line` on the last line; the base one has no items.
    virtual void make_status_line();
    // 24: a view was not made for lack of memory; the base says nothing.
    virtual void out_of_memory();
    // 25: the main modal loop, until the application quits.
    virtual void run();

    // Screen set-up, then make_desktop, make_status_line, make_menu_bar,
    // and the inserts in that order, so that the menu bar is frontmost.
    // Only the first call does anything.
    void make_views();

    // The gate for every newly built view: absent when memory is low (the
    // view is destroyed and the user told) or when it is not valid.
    View* valid_view(View* v);

protected:
    // A derived application's look at each fetched event, before the
    // status line's: it may change the event or empty it, and an emptied
    // event is returned as it is. The base leaves every event alone.
    virtual void filter_event(Event& event);

    // Lets a derived class start services before this part is built: the
    // base is built first, so they run while its argument is computed.
    struct ServicesStarted {};
    explicit AppBase(ServicesStarted);

private:
    bool views_made_ = false;
};

} // namespace corvane
