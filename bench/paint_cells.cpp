// Painting a full 80 x 30 screen of cells in mode 0x12, per cell and as a
// ratio to the floor: the same pixels written with plain byte stores into
// each of the four planes, with no glyphs, latches or bit masks.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "core/draw_buffer.h"
#include "core/screen.h"
#include "graphics/cell_painter.h"
#include "graphics/cograph.h"
#include "graphics/driver_state.h"
#include "platform/pc.h"

namespace {

constexpr int COLUMNS = 80;
constexpr int ROWS = 30;
constexpr uint16_t SEQ_INDEX_PORT = 0x3C4;
constexpr uint8_t SEQ_MAP_MASK = 2;

std::unique_ptr<pc::Machine> vga_machine()
{
    pc::MachineConfig config;
    config.adapter = pc::AdapterKind::VGA;
    config.clock = pc::ClockKind::VIRTUAL;
    auto machine = std::make_unique<pc::Machine>(config);
    corvane::reset_driver_state();
    corvane::init_video_module();
    corvane::init_cograph_module();
    corvane::startup_screen_mode = 3;
    corvane::graphics_set_screen_mode(corvane::MODE_AUTO);
    corvane::copy_rom_font();
    return machine;
}

corvane::DrawBuffer screen_row(int row)
{
    corvane::DrawBuffer cells{};
    for (int column = 0; column < COLUMNS; ++column)
        cells[static_cast<size_t>(column)] =
            corvane::make_cell(static_cast<uint8_t>(' ' + (row * COLUMNS + column) % 95),
                               static_cast<uint8_t>((row + column) % 0xFE));
    return cells;
}

void paint_screen(const corvane::DrawBuffer* rows)
{
    for (int row = 0; row < ROWS; ++row)
        corvane::paint_cells(rows[row].data(), COLUMNS, static_cast<uint16_t>(row * 160));
}

// Every byte of the 640 x 480 picture stored once into each plane.
void store_planes()
{
    for (uint8_t plane = 0; plane < 4; ++plane) {
        pc::out16(SEQ_INDEX_PORT, static_cast<uint16_t>(SEQ_MAP_MASK | ((1u << plane) << 8)));
        for (uint32_t at = 0; at < 80u * 480u; ++at)
            pc::poke8(0xA0000 + at, static_cast<uint8_t>(at));
    }
    pc::out16(SEQ_INDEX_PORT, static_cast<uint16_t>(SEQ_MAP_MASK | (0x0F << 8)));
}

double seconds_per_call(void (*work)(const corvane::DrawBuffer*), const corvane::DrawBuffer* rows, int calls)
{
    auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i)
        work(rows);
    std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
    return spent.count() / calls;
}

void BM_PaintCellsFullScreen(benchmark::State& state)
{
    auto machine = vga_machine();
    corvane::DrawBuffer rows[ROWS];
    for (int row = 0; row < ROWS; ++row)
        rows[row] = screen_row(row);
    for (auto _ : state)
        paint_screen(rows);
    state.SetItemsProcessed(state.iterations() * COLUMNS * ROWS);

    double paint = seconds_per_call(paint_screen, rows, 20);
    double floor = seconds_per_call([](const corvane::DrawBuffer*) { store_planes(); }, rows, 20);
    state.counters["ns_per_cell"] = paint * 1e9 / (COLUMNS * ROWS);
    state.counters["floor_ns_per_cell"] = floor * 1e9 / (COLUMNS * ROWS);
    state.counters["ratio_to_floor"] = paint / floor;
}
BENCHMARK(BM_PaintCellsFullScreen)->Unit(benchmark::kMicrosecond);

void BM_PlaneStoreFloor(benchmark::State& state)
{
    auto machine = vga_machine();
    for (auto _ : state)
        store_planes();
    state.SetItemsProcessed(state.iterations() * COLUMNS * ROWS);
}
BENCHMARK(BM_PlaneStoreFloor)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
