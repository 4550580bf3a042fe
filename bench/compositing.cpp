// Compositing overlapping windows: twenty framed 40 x 12 windows, each with
// ten lines of text, over the backdrop of an 80 x 30 desktop in VGA mode
// 0x12; the front window moves one cell per step by `place`, and the write
// engine brings the screen up to date through the cell painter into the
// planes. In the same run, the same job done by ncurses panels
// (`update_panels` and `doupdate` into /dev/null). Counters: `ns` and
// `peer_ns` per move, `x_peer` = ns / peer_ns.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "app/backdrop.h"
#include "app/desktop.h"
#include "bench/against_floor.h"
#include "bench/compositing_peer.h"
#include "core/draw_buffer.h"
#include "core/event_manager.h"
#include "core/heap.h"
#include "core/memory.h"
#include "core/screen.h"
#include "graphics/cell_painter.h"
#include "graphics/cograph.h"
#include "graphics/driver_state.h"
#include "graphics/mouse_hook.h"
#include "platform/pc.h"
#include "views/globals.h"
#include "views/palette.h"
#include "views/view.h"
#include "views/window.h"
#include "views/write_engine.h"

namespace {

using namespace corvane;

// The colour entries of the application that the backdrop and the three
// window kinds map to: backdrop, menus and status line, then the blue,
// cyan and grey window palettes.
constexpr uint8_t DESK_COLOURS[] = {
    31,
    0x71, 0x70, 0x78, 0x74, 0x20, 0x28, 0x24,
    0x17, 0x1F, 0x1A, 0x31, 0x31, 0x1E, 0x71, 0x00,
    0x37, 0x3F, 0x3A, 0x13, 0x13, 0x3E, 0x21, 0x00,
    0x70, 0x7F, 0x7A, 0x13, 0x13, 0x70, 0x7F, 0x00,
};

// The root of the tree: its image is the screen, its palette the colours.
class Root : public ViewGroup {
public:
    Root() : ViewGroup(Rect(0, 0, bench::DESK_COLUMNS, bench::DESK_ROWS))
    {
        state = STATE_VISIBLE | STATE_SELECTED | STATE_FOCUSED | STATE_MODAL | STATE_EXPOSED;
        options = 0;
        cache = screen_image();
    }
    Palette palette() override { return Palette(DESK_COLOURS); }
};

// Ten lines of text inside a window's frame, in the window's text colour.
class TextLines : public View {
public:
    TextLines(const Rect& bounds, int window) : View(bounds), window_(window) {}
    void draw() override
    {
        uint8_t colour = static_cast<uint8_t>(map_color(6));
        for (int y = 0; y < size.y; ++y) {
            char text[64];
            std::snprintf(text, sizeof text, "window %2d line %2d text text text", window_, y + 1);
            DrawBuffer row;
            row.fill(make_cell(' ', colour));
            for (int i = 0; text[i] != 0 && i < size.x; ++i)
                row[size_t(i)] = make_cell(static_cast<uint8_t>(text[i]), colour);
            write_row(0, y, size.x, 1, row.data());
        }
    }

private:
    int window_;
};

struct Desk {
    std::unique_ptr<pc::Machine> machine;
    Root* root = nullptr;
    Window* front = nullptr;
    bench::Bounce path;

    Desk()
    {
        pc::MachineConfig config;
        config.adapter = pc::AdapterKind::VGA;
        config.clock = pc::ClockKind::VIRTUAL;
        machine = std::make_unique<pc::Machine>(config);
        init_heap();
        start_memory();
        reset_view_globals();
        reset_event_manager();
        reset_driver_state();
        reset_mouse_hook();
        init_video_module();
        init_cograph_module();
        startup_screen_mode = MODE_TEXT_COLOR80;
        graphics_set_screen_mode(MODE_AUTO);
        install_hooks();
        copy_rom_font();
        detect_mouse();
        start_events();

        root = new Root();
        root->insert(new Desktop(root->extent()));
        auto* desktop = static_cast<Desktop*>(root->first());
        for (int i = 0; i < bench::WINDOW_COUNT; ++i) {
            int x = bench::window_x(i);
            int y = bench::window_y(i);
            auto* w = new Window(Rect(x, y, x + bench::WINDOW_COLUMNS, y + bench::WINDOW_ROWS), "", 0);
            w->window_palette = static_cast<uint16_t>(i % 3);
            w->insert(new TextLines(Rect(1, 1, bench::WINDOW_COLUMNS - 1, bench::WINDOW_ROWS - 1), i));
            desktop->insert(w);
            front = w;
        }
    }

    ~Desk()
    {
        root->destroy();
        remove_hooks();
    }

    void move()
    {
        path.step();
        front->place(Rect(path.x, path.y, path.x + bench::WINDOW_COLUMNS, path.y + bench::WINDOW_ROWS));
    }
};

void BM_MoveFrontWindow(benchmark::State& state)
{
    Desk desk;
    bench::PanelsPeer peer;
    if (!peer.ready()) {
        state.SkipWithError("ncurses could not set up its terminal");
        return;
    }
    constexpr int MOVES_PER_TIMING = 100;
    bench::run_against(
        state, "peer", [&] { desk.move(); }, [&] { peer.move(); }, MOVES_PER_TIMING);
}
BENCHMARK(BM_MoveFrontWindow)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(40);

} // namespace

BENCHMARK_MAIN();
