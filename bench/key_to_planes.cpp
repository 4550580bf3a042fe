// From a key to the planes: the demo on its VGA desktop, Alt+F pressed, and
// the time until the program waits for input again with the File menu
// painted into video memory (the keyboard interrupt, the BIOS, the event
// manager, the menu bar, the menu box, the write engine and the driver's
// painting). Esc closes the menu between runs, untimed. The floor is the
// least work that makes the same change: a plain loop storing the glyph
// rows of every cell that differs afterwards, in its colours, into four
// separate byte arrays.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/against_floor.h"
#include "app/framework_globals.h"
#include "core/event_manager.h"
#include "core/heap.h"
#include "core/runtime.h"
#include "core/screen.h"
#include "core/system_handlers.h"
#include "demo/demo_app.h"
#include "demo/demo_palettes.h"
#include "demo/program.h"
#include "graphics/cograph.h"
#include "objects/type_registry.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/keyboard_scan_codes.h"
#include "platform/machine.h"
#include "platform/rom_fonts.h"
#include "platform/screen_reader.h"
#include "views/globals.h"

namespace {

constexpr int COLUMNS = 80;
constexpr int GLYPH_ROWS = 16;
constexpr size_t PLANE_BYTES = 0x10000;

void tap(pc::Machine& machine, std::initializer_list<uint16_t> held, uint16_t key)
{
    for (uint16_t h : held)
        machine.keyboard().host_key(h, true);
    machine.keyboard().host_key(key, true);
    machine.keyboard().host_key(key, false);
    for (uint16_t h : held)
        machine.keyboard().host_key(h, false);
}

// The cells that differ between two screens, as the floor paints them.
struct ChangedCell {
    int column, row;
    uint8_t ch, attr;
};

struct PlainPlanes {
    std::array<std::vector<uint8_t>, 4> planes;
    PlainPlanes()
    {
        for (auto& p : planes)
            p.assign(PLANE_BYTES, 0);
    }
    void paint(const std::vector<ChangedCell>& cells)
    {
        const pc::RomFont& font = pc::rom_font(GLYPH_ROWS);
        for (const ChangedCell& c : cells) {
            const uint8_t* glyph = font.glyph(c.ch);
            size_t at = size_t(c.row) * GLYPH_ROWS * COLUMNS + size_t(c.column);
            for (int p = 0; p < 4; ++p) {
                uint8_t fg = (c.attr >> p) & 1 ? 0xFF : 0x00;
                uint8_t bg = (c.attr >> (p + 4)) & 1 ? 0xFF : 0x00;
                uint8_t* out = planes[size_t(p)].data() + at;
                for (int r = 0; r < GLYPH_ROWS; ++r)
                    out[r * COLUMNS] = static_cast<uint8_t>((glyph[r] & fg) | (~glyph[r] & bg));
            }
        }
        benchmark::ClobberMemory();
    }
};

// Drives the running demo from its waits for input: each wait on the
// desktop starts a run with Alt+F, the wait that follows ends it and
// closes the menu again.
class KeyHost : public pc::Host {
public:
    explicit KeyHost(benchmark::State& state) : state_(state) {}

    void wait_for_input(pc::Machine& machine, int) override
    {
        switch (phase_) {
        case Phase::BANNER:
            tap(machine, {}, pc::SCAN_ENTER);
            phase_ = Phase::DESKTOP;
            return;
        case Phase::DESKTOP:
            // The desktop as the menu leaves it: everything drawn.
            if (runs_ == 1 && desktop_.cells.empty())
                desktop_ = pc::read_screen(machine);
            if (!state_.KeepRunning()) {
                tap(machine, {pc::SCAN_ALT}, pc::SCAN_X);
                phase_ = Phase::LEAVING;
                return;
            }
            phase_ = Phase::MENU;
            started_ = bench::thread_seconds();
            tap(machine, {pc::SCAN_ALT}, pc::SCAN_F);
            return;
        case Phase::MENU: {
            double took = bench::thread_seconds() - started_;
            state_.SetIterationTime(took);
            measured_ += took;
            ++runs_;
            if (runs_ == 1)
                menu_ = pc::read_screen(machine);
            tap(machine, {}, pc::SCAN_ESC);
            phase_ = Phase::DESKTOP;
            return;
        }
        case Phase::LEAVING:
            // Anything the program still asks before it ends.
            tap(machine, {}, pc::SCAN_ENTER);
            return;
        }
    }

    double measured_seconds() const { return runs_ ? measured_ / runs_ : 0; }

    // Whether the menu opened, and the cells it changed on the desktop.
    bool menu_seen() const
    {
        std::string row2;
        for (int col = 0; col < menu_.columns; ++col)
            row2 += static_cast<char>(menu_.at(col, 2).ch);
        return row2.find("Open...") != std::string::npos;
    }
    std::vector<ChangedCell> changed() const
    {
        std::vector<ChangedCell> cells;
        for (int row = 0; row < menu_.rows; ++row)
            for (int col = 0; col < menu_.columns; ++col)
                if (menu_.at(col, row) != desktop_.at(col, row))
                    cells.push_back({col, row, menu_.at(col, row).ch, menu_.at(col, row).attr});
        return cells;
    }

private:
    enum class Phase { BANNER, DESKTOP, MENU, LEAVING };

    benchmark::State& state_;
    Phase phase_ = Phase::BANNER;
    pc::ScreenCells desktop_, menu_;
    double started_ = 0;
    double measured_ = 0;
    int runs_ = 0;
    bool menu_seen_ = false;
};

void BM_AltFToPlanes(benchmark::State& state)
{
    KeyHost host(state);
    pc::MachineConfig config;
    config.adapter = pc::AdapterKind::VGA;
    config.clock = pc::ClockKind::VIRTUAL;
    pc::Machine machine(config, &host);
    using namespace corvane;
    codemo::restart_program_state();
    auto* app = new codemo::DemoApp;
    app->run();
    delete app;
    modal_top = nullptr;

    if (!host.menu_seen()) {
        state.SkipWithError("Alt+F did not open the File menu");
        return;
    }
    const std::vector<ChangedCell> changed = host.changed();
    PlainPlanes plain;
    auto paint = [&] { plain.paint(changed); };
    double floor = bench::timed(paint, 1000);
    state.counters["changed_cells"] = double(changed.size());
    state.counters["ns"] = host.measured_seconds() * 1e9;
    state.counters["floor_ns"] = floor * 1e9;
    state.counters["x_floor"] = floor > 0 ? host.measured_seconds() / floor : 0;
}
BENCHMARK(BM_AltFToPlanes)->Unit(benchmark::kMicrosecond)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
