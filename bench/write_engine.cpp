// The write engine in text mode 3 with direct stores: every row of a
// full-screen view written behind 0, 10 and 50 overlapping windows (every
// third with a shadow), and a full redraw of such a desktop. Each result
// gives the cells per second and the cost per stored cell as a ratio to
// the floor: a plain copy of the same cells into the screen buffer, row by
// row, with no clipping, occlusion or shadows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "core/draw_buffer.h"
#include "core/event_manager.h"
#include "core/heap.h"
#include "core/memory.h"
#include "core/screen.h"
#include "platform/pc.h"
#include "views/view.h"
#include "views/view_group.h"
#include "views/write_engine.h"

namespace {

using namespace corvane;

constexpr int COLUMNS = 80;
constexpr int ROWS = 25;

// The root of the tree: its image is the screen.
class Root : public ViewGroup {
public:
    Root() : ViewGroup(Rect(0, 0, COLUMNS, ROWS))
    {
        state = STATE_VISIBLE | STATE_SELECTED | STATE_FOCUSED | STATE_MODAL | STATE_EXPOSED;
        options = 0;
        cache = screen_image();
    }
};

class Fill : public View {
public:
    Fill(const Rect& r, uint8_t ch_, uint8_t attr_) : View(r), ch(ch_), attr(attr_) {}
    void draw() override
    {
        DrawBuffer b;
        b.fill(make_cell(ch, attr));
        write_row(0, 0, size.x, size.y, b);
    }
    uint8_t ch;
    uint8_t attr;
};

struct Desk {
    std::unique_ptr<pc::Machine> machine;
    Root* root = nullptr;
    Fill* back = nullptr;
    std::vector<View*> front_to_back;
    long stored_by_back = 0;     // cells of the back view that reach the screen
    long stored_by_redraw = 0;   // cells all views store in a full redraw

    explicit Desk(int windows)
    {
        pc::MachineConfig config;
        config.clock = pc::ClockKind::VIRTUAL;
        machine = std::make_unique<pc::Machine>(config);
        init_heap();
        start_memory();
        reset_view_globals();
        reset_event_manager();
        screen_width = COLUMNS;
        screen_height = ROWS;
        screen_buffer = pc::FarPtr{0, 0xB800};
        retrace_sync = false;

        root = new Root();
        back = new Fill(Rect(0, 0, COLUMNS, ROWS), 0xB0, 0x17);
        root->insert(back);
        uint32_t seed = 12345;
        auto next = [&seed](int n) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 16) % static_cast<uint32_t>(n));
        };
        for (int i = 0; i < windows; ++i) {
            int w = 10 + next(31);
            int h = 4 + next(9);
            int x = next(COLUMNS - w + 1);
            int y = next(ROWS - h + 1);
            Fill* f = new Fill(Rect(x, y, x + w, y + h), static_cast<uint8_t>('A' + i % 26), 0x1F);
            if (i % 3 == 0)
                f->state |= STATE_SHADOW;
            root->insert(f);
        }
        for (View* v = root->first(); v; v = v->next_view())
            front_to_back.push_back(v);
        count_stored_cells();
    }

    ~Desk()
    {
        root->destroy();
    }

    // A cell of a view reaches the screen when no view in front covers it.
    void count_stored_cells()
    {
        for (size_t i = 0; i < front_to_back.size(); ++i) {
            Rect r = front_to_back[i]->bounds();
            r.intersect(Rect(0, 0, COLUMNS, ROWS));
            long visible = 0;
            for (int y = r.a.y; y < r.b.y; ++y)
                for (int x = r.a.x; x < r.b.x; ++x) {
                    bool covered = false;
                    for (size_t j = 0; j < i && !covered; ++j)
                        covered = front_to_back[j]->bounds().contains(
                            Point{static_cast<int16_t>(x), static_cast<int16_t>(y)});
                    visible += !covered;
                }
            stored_by_redraw += visible;
            if (front_to_back[i] == back)
                stored_by_back = visible;
        }
    }
};

// Nanoseconds per cell of a plain row-by-row copy of a full screen (into
// host memory, as fast as the memory image).
double floor_ns_per_cell()
{
    static double cached = 0;
    if (cached > 0)
        return cached;
    std::vector<uint16_t> screen_cells(COLUMNS * ROWS);
    uint16_t* screen = screen_cells.data();
    DrawBuffer row;
    row.fill(make_cell('x', 0x17));
    constexpr int REPEATS = 20000;
    auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < REPEATS; ++n) {
        for (int y = 0; y < ROWS; ++y)
            std::memcpy(screen + y * COLUMNS, row.data(), COLUMNS * sizeof(uint16_t));
        benchmark::ClobberMemory();
    }
    auto ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    cached = ns / (double(REPEATS) * COLUMNS * ROWS);
    return cached;
}

// Times the body of every iteration by hand and reports the rates and the
// cost per stored cell against the floor.
template <class Body>
void run_timed(benchmark::State& state, long written_per_pass, long stored_per_pass, Body body)
{
    double floor_ns = floor_ns_per_cell();
    double total_ns = 0;
    long passes = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        body();
        auto end = std::chrono::steady_clock::now();
        double ns = std::chrono::duration<double, std::nano>(end - start).count();
        total_ns += ns;
        ++passes;
        state.SetIterationTime(ns / 1e9);
    }
    double stored = double(stored_per_pass) * double(passes);
    state.counters["cells/s"] =
        benchmark::Counter(double(written_per_pass) * double(passes), benchmark::Counter::kIsRate);
    state.counters["stored/s"] = benchmark::Counter(stored, benchmark::Counter::kIsRate);
    state.counters["ns/stored"] = stored > 0 ? total_ns / stored : 0;
    state.counters["x_copy"] = stored > 0 ? (total_ns / stored) / floor_ns : 0;
}

void BM_WriteRowsBehindWindows(benchmark::State& state)
{
    Desk desk(static_cast<int>(state.range(0)));
    DrawBuffer row;
    row.fill(make_cell('.', 0x17));
    run_timed(state, COLUMNS * ROWS, desk.stored_by_back, [&] {
        for (int y = 0; y < ROWS; ++y)
            desk.back->write_row(0, y, COLUMNS, 1, row);
    });
}
BENCHMARK(BM_WriteRowsBehindWindows)->Arg(0)->Arg(10)->Arg(50)->UseManualTime();

void BM_RedrawDesktop(benchmark::State& state)
{
    Desk desk(static_cast<int>(state.range(0)));
    long drawn = 0;
    for (View* v : desk.front_to_back)
        drawn += long(v->size.x) * v->size.y;
    run_timed(state, drawn, desk.stored_by_redraw, [&] { desk.root->redraw(); });
}
BENCHMARK(BM_RedrawDesktop)->Arg(0)->Arg(10)->Arg(50)->UseManualTime();

// The floor itself, for reference in the same table.
void BM_PlainCopy(benchmark::State& state)
{
    std::vector<uint16_t> screen_cells(COLUMNS * ROWS);
    uint16_t* screen = screen_cells.data();
    DrawBuffer row;
    row.fill(make_cell('x', 0x17));
    for (auto _ : state) {
        for (int y = 0; y < ROWS; ++y)
            std::memcpy(screen + y * COLUMNS, row.data(), COLUMNS * sizeof(uint16_t));
        benchmark::ClobberMemory();
    }
    state.counters["cells/s"] = benchmark::Counter(double(COLUMNS * ROWS) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainCopy);

} // namespace

BENCHMARK_MAIN();
