#include "app/app_base.h"

#include "app/desktop.h"
#include "app/menu_bar.h"
#include "app/status_line.h"
#include "core/event_manager.h"
#include "core/memory.h"
#include "core/screen.h"
#include "views/write_engine.h"

namespace corvane {

AppBase* application = nullptr;
Desktop* desktop = nullptr;
StatusLine* status_line = nullptr;
MenuBar* menu_bar = nullptr;
Event pending_event;
uint16_t app_palette = PALETTE_COLOR;

namespace {

// The framework's entries only; an actual application brings its own
// palettes, usually longer, for the views it adds.
constexpr uint8_t BASE_PALETTES[3][APP_PALETTE_SIZE + 1] = {
    {APP_PALETTE_SIZE,
     0x71, 0x70, 0x78, 0x74, 0x20, 0x28, 0x24, 0x17, 0x1F, 0x1A, 0x31, 0x31, 0x1E, 0x71, 0x00, 0x37,
     0x3F, 0x3A, 0x13, 0x13, 0x3E, 0x21, 0x00, 0x70, 0x7F, 0x7A, 0x13, 0x13, 0x70, 0x7F, 0x00, 0x70,
     0x7F, 0x7A, 0x13, 0x13, 0x70, 0x70, 0x7F, 0x7E, 0x20, 0x2B, 0x2F, 0x78, 0x2E, 0x70, 0x30, 0x3F,
     0x3E, 0x1F, 0x2F, 0x1A, 0x20, 0x72, 0x31, 0x31, 0x30, 0x2F, 0x3E, 0x31, 0x13, 0x00, 0x00},
    {APP_PALETTE_SIZE,
     0x70, 0x70, 0x78, 0x7F, 0x07, 0x07, 0x0F, 0x07, 0x0F, 0x07, 0x70, 0x70, 0x07, 0x70, 0x00, 0x07,
     0x0F, 0x07, 0x70, 0x70, 0x07, 0x70, 0x00, 0x70, 0x7F, 0x7F, 0x70, 0x07, 0x70, 0x07, 0x00, 0x70,
     0x7F, 0x7F, 0x70, 0x07, 0x70, 0x70, 0x7F, 0x7F, 0x07, 0x0F, 0x0F, 0x78, 0x0F, 0x78, 0x07, 0x0F,
     0x0F, 0x0F, 0x70, 0x0F, 0x07, 0x70, 0x70, 0x70, 0x07, 0x70, 0x0F, 0x07, 0x07, 0x00, 0x00},
    {APP_PALETTE_SIZE,
     0x70, 0x07, 0x07, 0x0F, 0x70, 0x70, 0x70, 0x07, 0x0F, 0x07, 0x70, 0x70, 0x07, 0x70, 0x00, 0x07,
     0x0F, 0x07, 0x70, 0x70, 0x07, 0x70, 0x00, 0x70, 0x70, 0x70, 0x07, 0x07, 0x70, 0x07, 0x00, 0x70,
     0x70, 0x70, 0x07, 0x07, 0x70, 0x70, 0x70, 0x0F, 0x07, 0x07, 0x0F, 0x70, 0x0F, 0x70, 0x07, 0x0F,
     0x0F, 0x07, 0x70, 0x07, 0x07, 0x70, 0x07, 0x07, 0x07, 0x70, 0x0F, 0x07, 0x07, 0x00, 0x00},
};

// Step 1 of start-up runs before the group is built, while the bounds
// are computed: the whole screen as the video part left it.
Rect screen_bounds(AppBase* self)
{
    application = self;
    return Rect(0, 0, screen_width, screen_height);
}

} // namespace

AppBase::AppBase() : AppBase(ServicesStarted{}) {}

AppBase::AppBase(ServicesStarted) : ViewGroup(screen_bounds(this))
{
    pending_event.clear();
    state = STATE_VISIBLE | STATE_SELECTED | STATE_FOCUSED | STATE_MODAL | STATE_EXPOSED;
    options = 0;
    // The application's image is the screen itself. Without OPT_BUFFERED
    // the group never gives it back as if it were a cache buffer.
    cache = screen_image();
}

AppBase::~AppBase()
{
    destroy();
}

void AppBase::make_views()
{
    if (views_made_)
        return;
    views_made_ = true;
    setup_screen();
    make_desktop();
    make_status_line();
    make_menu_bar();
    if (desktop)
        insert(desktop);
    if (status_line)
        insert(status_line);
    if (menu_bar)
        insert(menu_bar);
}

void AppBase::destroy()
{
    hide();
    if (desktop) {
        desktop->destroy();
        desktop = nullptr;
    }
    if (menu_bar) {
        menu_bar->destroy();
        menu_bar = nullptr;
    }
    if (status_line) {
        status_line->destroy();
        status_line = nullptr;
    }
    // Whatever else was inserted belongs to the application too.
    while (last)
        last->destroy();
    if (application == this)
        application = nullptr;
}

void AppBase::run()
{
    make_views();
    execute();
}

// ---- events ----------------------------------------------------------------

void AppBase::get_event(Event& event)
{
    if (pending_event.what != EVT_NOTHING) {
        event = pending_event;
        pending_event.clear();
    } else {
        poll_mouse_event(event);
        if (event.what == EVT_NOTHING)
            poll_key_event(event);
        if (event.what == EVT_NOTHING) {
            idle();
            event.clear();
            return;
        }
    }
    filter_event(event);
    if (!status_line || event.what == EVT_NOTHING)
        return;
    // The status line sees every key first, and its own clicks: those on
    // it where nothing in front covers it.
    bool give = event.what == EVT_KEY_DOWN;
    if (event.what == EVT_MOUSE_DOWN) {
        Point where = event.mouse.where;
        View* under = first_that([&](const View* v) { return (v->state & STATE_VISIBLE) && v->contains_mouse(where); });
        give = under == status_line;
    }
    if (give)
        status_line->handle_event(event);
}

void AppBase::filter_event(Event&) {}

void AppBase::put_event(const Event& event)
{
    pending_event = event;
}

void AppBase::handle_event(Event& event)
{
    if (event.what == EVT_KEY_DOWN) {
        char c = alt_key_char(event.key.key_code);
        if (c >= '1' && c <= '9') {
            uint16_t number = static_cast<uint16_t>(c - '0');
            if (message(desktop, EVT_BROADCAST, CMD_SELECT_WINDOW_NUM, info_from_word(number)))
                consume_event(event);
        }
    }
    ViewGroup::handle_event(event);
    if (event.what == EVT_COMMAND && event.message.command == CMD_QUIT) {
        // The innermost modal loop ends: a dialog running inside the main
        // loop takes the quit for itself, and the main loop goes on.
        View* top = top_view();
        (top ? top : this)->end_modal(CMD_QUIT);
        consume_event(event);
    }
}

void AppBase::idle()
{
    if (status_line)
        status_line->update();
    if (commands_changed) {
        // Cleared first, so that a view which changes the commands again
        // while it answers is heard on the next pass.
        commands_changed = false;
        message(this, EVT_BROADCAST, CMD_COMMAND_SET_CHANGED, nullptr);
    }
}

// ---- views and screen ------------------------------------------------------

void AppBase::setup_screen()
{
    uint8_t mode = static_cast<uint8_t>(screen_mode);
    if (mode == MODE_TEXT_MONO) {
        shadow_size = {0, 0};
        show_markers = true;
        app_palette = PALETTE_MONOCHROME;
        return;
    }
    shadow_size = (screen_mode & MODE_FONT_8X8) ? Point{1, 1} : Point{2, 1};
    show_markers = false;
    app_palette = mode == MODE_TEXT_BW80 ? PALETTE_BLACK_WHITE : PALETTE_COLOR;
}

Palette AppBase::palette()
{
    uint16_t choice = app_palette <= PALETTE_MONOCHROME ? app_palette : PALETTE_COLOR;
    return Palette(BASE_PALETTES[choice]);
}

void AppBase::make_desktop()
{
    Rect r = extent();
    r.a.y = static_cast<int16_t>(r.a.y + 1);
    r.b.y = static_cast<int16_t>(r.b.y - 1);
    desktop = new Desktop(r);
}

void AppBase::make_status_line()
{
    Rect r = extent();
    r.a.y = static_cast<int16_t>(r.b.y - 1);
    status_line = new StatusLine(r, nullptr);
}

void AppBase::make_menu_bar()
{
    Rect r = extent();
    r.b.y = static_cast<int16_t>(r.a.y + 1);
    menu_bar = new MenuBar(r, nullptr);
}

void AppBase::out_of_memory() {}

View* AppBase::valid_view(View* v)
{
    if (!v)
        return nullptr;
    if (memory_is_low()) {
        v->destroy();
        out_of_memory();
        return nullptr;
    }
    if (!v->valid(CMD_VALID)) {
        v->destroy();
        return nullptr;
    }
    return v;
}

} // namespace corvane
