// Scroll bars, scrolling views and lists in a window on the graphics
// screen: a window whose palette gives the bar and list colours attributes
// of their own, a listener that records the broadcasts the window's
// subviews see, and the screen read back along a bar or a row as text.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/keys.h"
#include "objects/stream.h"
#include "objects/type_registry.h"
#include "tests/views/window_fixture.h"
#include "views/list_view.h"
#include "views/scroll_bar.h"
#include "views/scroll_view.h"
#include "views/view_types.h"

namespace corvane::testing {

// Attributes the test window's palette leads to through DESK_PALETTE.
inline constexpr uint8_t ATTR_BAR_PAGE = 0x31;
inline constexpr uint8_t ATTR_BAR_ARROWS = 0x1E;
inline constexpr uint8_t ATTR_VIEW_TEXT = 0x71;
inline constexpr uint8_t ATTR_LIST_NORMAL = 0x3F;
inline constexpr uint8_t ATTR_LIST_FOCUSED = 0x21;
inline constexpr uint8_t ATTR_LIST_SELECTED = 0x3E;
inline constexpr uint8_t ATTR_LIST_DIVIDER = 0x3A;

// Window entries 1-8 as a window has them (frame, bars, text), and the
// four list entries 26-29 that a dialog would supply.
inline constexpr uint8_t TEST_WINDOW_PALETTE[] = {
    29,
    8, 9, 10, 11, 13, 14, 16, 15,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    17, 22, 21, 18,
};

class TestWindow : public Window {
public:
    explicit TestWindow(const Rect& bounds) : Window(bounds, "Test", 1) {}
    Palette palette() override { return Palette(TEST_WINDOW_PALETTE); }
};

// A stream type id for the listener, which windows under test carry.
inline constexpr uint16_t TYPE_ID_LISTENER = 999;

// Records the broadcasts that reach its owner's subviews; stored as a view.
class Listener : public View {
public:
    Listener() : View(Rect(0, 0, 0, 0)) { event_mask |= EVT_BROADCAST; }
    explicit Listener(Stream& s) : View(s) {}
    void handle_event(Event& event) override
    {
        if (event.what == EVT_BROADCAST)
            heard.emplace_back(event.message.command, event.message.info);
    }
    int count(uint16_t command, const void* info) const
    {
        int n = 0;
        for (const auto& [c, i] : heard)
            n += c == command && i == info;
        return n;
    }

    std::vector<std::pair<uint16_t, void*>> heard;
};

class ScrollTestBase : public WindowTestBase {
protected:
    ScrollTestBase()
    {
        reset_type_registry();
        register_view_types();
        register_class<Listener, TYPE_ID_LISTENER>();
    }
    ~ScrollTestBase() override { reset_type_registry(); }

    // A window to fill before it goes on the desk: inserting it there
    // selects it, which makes everything it holds active.
    TestWindow* make_window(const Rect& bounds)
    {
        auto* w = new TestWindow(bounds);
        w->insert(listener = new Listener);
        return w;
    }
    TestWindow* open_window(const Rect& bounds)
    {
        TestWindow* w = make_window(bounds);
        desk->insert(w);
        return w;
    }

    // The cells along a bar from its first to its last, as text.
    std::string bar_text(const ScrollBar* bar)
    {
        const pc::ScreenCells s = dump();
        const Point at = bar->to_global(Point{0, 0});
        std::string out;
        const int length = bar->is_vertical() ? bar->size.y : bar->size.x;
        for (int i = 0; i < length; ++i)
            out += glyph_of(bar->is_vertical() ? s.at(at.x, at.y + i).ch : s.at(at.x + i, at.y).ch);
        return out;
    }

    std::string screen_text(int x, int y, int width)
    {
        const pc::ScreenCells s = dump();
        std::string out;
        for (int i = 0; i < width; ++i)
            out += glyph_of(s.at(x + i, y).ch);
        return out;
    }

    uint8_t screen_attr(int x, int y) { return dump().at(x, y).attr; }

    static std::string glyph_of(uint8_t c)
    {
        switch (c) {
        case 0x1E: return "▲";
        case 0x1F: return "▼";
        case 0x11: return "◄";
        case 0x10: return "►";
        case 0xB1: return "▒";
        case 0xB2: return "▓";
        case 0xAF: return "»";
        case 0xAE: return "«";
        case 0x1A: return "→";
        case 0x1B: return "←";
        default: return glyph(c);
        }
    }

    void key(uint16_t key_code)
    {
        step([key_code] { support::push_key_code(key_code); });
    }
    void press_at(int x, int y)
    {
        step([this, x, y] {
            mouse_to_cell(x, y);
            mouse_press(0, true);
        });
    }
    void move_to(int x, int y)
    {
        step([this, x, y] { mouse_to_cell(x, y); });
    }
    void release()
    {
        step([this] { mouse_press(0, false); });
    }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            step([this] { advance_ticks(1); });
    }

    Listener* listener = nullptr;
};

} // namespace corvane::testing
