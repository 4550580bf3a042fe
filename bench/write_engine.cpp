// The write engine in text mode 3 with direct stores: every row of a
// full-screen view written behind 0, 10 and 50 overlapping windows (every
// third with a shadow), and a full redraw of such a desktop. Each result
// gives the cells per second and, as x_floor, its cost against a plain
// row-by-row copy of one full screen of cells: on the empty desktop that is
// exactly the cells the write stores.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench/against_floor.h"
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

// A full screen of different cells, row after row.
std::vector<uint16_t> screen_of_cells()
{
    std::vector<uint16_t> cells(COLUMNS * ROWS);
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i] = make_cell(static_cast<uint8_t>(' ' + i % 95), static_cast<uint8_t>(i % 0x7F + 1));
    return cells;
}

// The floor: a full screen of cells copied row by row into host memory,
// with no clipping, occlusion or shadows.
struct PlainScreen {
    std::vector<uint16_t> cells = std::vector<uint16_t>(COLUMNS * ROWS);
    std::vector<uint16_t> source = screen_of_cells();

    void copy()
    {
        for (int y = 0; y < ROWS; ++y)
            std::memcpy(cells.data() + y * COLUMNS, source.data() + y * COLUMNS, COLUMNS * sizeof(uint16_t));
        benchmark::ClobberMemory();
    }
};

// Each timing covers many passes, so the clock's own cost stays out of it.
constexpr int PASSES_PER_TIMING = 1000;

// Times the body against the floor and adds the rates of written and stored cells.
template <class Body>
void run_timed(benchmark::State& state, long written_per_pass, long stored_per_pass, Body body)
{
    PlainScreen plain;
    bench::run_against_floor(state, body, [&] { plain.copy(); }, PASSES_PER_TIMING);
    double passes = double(state.iterations());
    state.counters["cells/s"] = benchmark::Counter(double(written_per_pass) * passes, benchmark::Counter::kIsRate);
    state.counters["stored/s"] = benchmark::Counter(double(stored_per_pass) * passes, benchmark::Counter::kIsRate);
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
BENCHMARK(BM_WriteRowsBehindWindows)->Arg(0)->Arg(10)->Arg(50)->UseManualTime()->Iterations(100);

// One write of a whole screen of cells on the empty desktop: the cost the
// climb adds to every row it stores.
void BM_WriteScreenOnEmptyDesktop(benchmark::State& state)
{
    Desk desk(0);
    std::vector<uint16_t> cells = screen_of_cells();
    run_timed(state, COLUMNS * ROWS, COLUMNS * ROWS,
              [&] { desk.back->write_cells(0, 0, COLUMNS, ROWS, cells.data()); });
}
BENCHMARK(BM_WriteScreenOnEmptyDesktop)->UseManualTime()->Iterations(200);

void BM_RedrawDesktop(benchmark::State& state)
{
    Desk desk(static_cast<int>(state.range(0)));
    long drawn = 0;
    for (View* v : desk.front_to_back)
        drawn += long(v->size.x) * v->size.y;
    run_timed(state, drawn, desk.stored_by_redraw, [&] { desk.root->redraw(); });
}
BENCHMARK(BM_RedrawDesktop)->Arg(0)->Arg(10)->Arg(50)->UseManualTime()->Iterations(100);

} // namespace

BENCHMARK_MAIN();
