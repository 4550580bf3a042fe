// Windows on the graphics screen: the views desktop switched to the VGA
// graphics mode with the cell painter as the screen hook, a desk group with
// a palette for the window colours, and the screen read back as cells.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/event_manager.h"
#include "core/screen.h"
#include "graphics/cell_painter.h"
#include "graphics/cograph.h"
#include "graphics/driver_state.h"
#include "graphics/mouse_hook.h"
#include "platform/screen_reader.h"
#include "tests/views/views_fixture.h"
#include "views/window.h"
#include "views/window_frame.h"
#include "views/write_engine.h"

namespace corvane::testing {

// Attributes of the desk's window entries: blue, cyan and grey windows, each
// passive frame, active frame, icons, two scroll bar colours, two text colours.
inline constexpr uint8_t DESK_PALETTE[] = {
    31,
    0x70, 0x70, 0x70, 0x70, 0x70, 0x70, 0x70,
    0x17, 0x1F, 0x1A, 0x31, 0x31, 0x1E, 0x71, 0x00,
    0x37, 0x3F, 0x3A, 0x13, 0x13, 0x3E, 0x21, 0x00,
    0x70, 0x7F, 0x7A, 0x13, 0x13, 0x70, 0x7F, 0x00,
};

// The group the tests' windows live in: its palette stands for the
// application's, and a dotted background shows what the windows cover.
class Desk : public ViewGroup {
public:
    explicit Desk(const Rect& bounds) : ViewGroup(bounds) { insert(new Fill(extent(), '.', 0x07)); }
    Palette palette() override { return Palette(DESK_PALETTE); }
};

class WindowTestBase : public ViewsTest {
protected:
    WindowTestBase()
    {
        // The mouse callback is installed again once the driver's hook is in
        // place, so positions arrive in cell units as they do in the program.
        stop_events();
        reset_driver_state();
        reset_mouse_hook();
        init_cograph_module();
        startup_screen_mode = MODE_TEXT_COLOR80;
        graphics_set_screen_mode(MODE_AUTO);
        install_hooks();
        copy_rom_font();
        start_events();
        app->cache = screen_image();
        desk = new Desk(Rect(0, 0, SCREEN_COLUMNS, SCREEN_ROWS));
        app->insert(desk);
    }

    ~WindowTestBase() override
    {
        remove_hooks();
        start_video = default_start_video;
        stop_video = default_stop_video;
        set_screen_mode = default_set_screen_mode;
    }

    pc::ScreenCells dump() { return pc::read_screen(machine()); }

    // A run of cells as text: the frame's line characters and icons in
    // their Unicode look, printable ASCII as itself, anything else as '?'.
    static std::string row_text(const pc::ScreenCells& s, int x, int y, int width)
    {
        std::string out;
        for (int i = 0; i < width; ++i)
            out += glyph(s.at(x + i, y).ch);
        return out;
    }
    std::string row_text(int x, int y, int width) { return row_text(dump(), x, y, width); }

    static std::string glyph(uint8_t c)
    {
        switch (c) {
        case 0xB3: return "│";
        case 0xB4: return "┤";
        case 0xB6: return "╢";
        case 0xBA: return "║";
        case 0xBB: return "╗";
        case 0xBC: return "╝";
        case 0xBF: return "┐";
        case 0xC0: return "└";
        case 0xC1: return "┴";
        case 0xC2: return "┬";
        case 0xC3: return "├";
        case 0xC4: return "─";
        case 0xC5: return "┼";
        case 0xC7: return "╟";
        case 0xC8: return "╚";
        case 0xC9: return "╔";
        case 0xCD: return "═";
        case 0xCF: return "╧";
        case 0xD1: return "╤";
        case 0xD9: return "┘";
        case 0xDA: return "┌";
        case 0xFE: return "■";
        case 0x18: return "↑";
        case 0x12: return "↕";
        default:
            if (c >= 0x20 && c < 0x7F)
                return std::string(1, static_cast<char>(c));
            return "?";
        }
    }

    // Routes the application's events until the script has run and a few
    // quiet idles followed, as the program's main loop would.
    void run_script()
    {
        const int until = app->idles + scripted_ + 3;
        scripted_ = 0;
        while (app->idles < until) {
            Event e;
            app->get_event(e);
            if (e.what != EVT_NOTHING)
                app->handle_event(e);
        }
    }
    void step(std::function<void()> s)
    {
        ++scripted_;
        script(std::move(s));
    }
    void click_at(int x, int y)
    {
        step([this, x, y] {
            mouse_to_cell(x, y);
            mouse_press(0, true);
        });
        step([this] { mouse_press(0, false); });
    }

    Desk* desk = nullptr;

private:
    int scripted_ = 0;
};

} // namespace corvane::testing
