// Reading the whole screen back into cells, in both graphics modes, from a
// screen painted the way the graphics driver paints it.
#include <benchmark/benchmark.h>

#include <random>

#include "platform/pc.h"
#include "platform/rom_fonts.h"
#include "platform/screen_reader.h"
#include "platform/vga.h"

namespace {

pc::MachineConfig bench_config()
{
    pc::MachineConfig c;
    c.clock = pc::ClockKind::VIRTUAL;
    c.mouse_present = false;
    return c;
}

void gc(uint8_t index, uint8_t value)
{
    pc::out16(0x3CE, static_cast<uint16_t>(index | value << 8));
}

// Sets the mode and paints every cell with a character and attribute from a
// fixed sequence, through the latches, set/reset and the bit mask.
void paint_screen(uint8_t mode)
{
    pc::Regs r;
    r.ax = mode;
    pc::int86(0x10, r);
    const int height = mode == 0x10 ? 14 : 16, rows = mode == 0x10 ? 25 : 30;
    const uint32_t solid = pc::VGA_WINDOW_BEGIN + uint32_t(80 * rows * height);
    gc(pc::GC_ENABLE_SET_RESET, 0x0F);
    gc(pc::GC_MODE, 0x0A);
    gc(pc::GC_BIT_MASK, 0xFF);
    gc(pc::GC_COLOUR_DONT_CARE, 0);
    for (uint8_t i = 0; i < 16; ++i) {
        (void)pc::peek8(solid + i);
        pc::poke8(solid + i, i);
    }
    gc(pc::GC_MODE, 0x08);
    std::mt19937 random(777);
    for (int cell = 0; cell < 80 * rows; ++cell) {
        auto ch = static_cast<uint8_t>(random());
        auto attr = static_cast<uint8_t>(random());
        const uint8_t* glyph = pc::rom_font(height).glyph(ch);
        (void)pc::peek8(solid + (attr >> 4));
        gc(pc::GC_SET_RESET, attr & 0x0F);
        uint32_t at = pc::VGA_WINDOW_BEGIN + uint32_t((cell / 80) * height * 80 + cell % 80);
        for (int line = 0; line < height; ++line) {
            gc(pc::GC_BIT_MASK, glyph[line]);
            pc::poke8(at + uint32_t(line) * 80, 0xFF);
        }
    }
    gc(pc::GC_BIT_MASK, 0xFF);
}

void read_screens(benchmark::State& state, pc::Machine& machine)
{
    int graphics = 0;
    for (auto _ : state) {
        pc::ScreenCells screen = pc::read_screen(machine);
        graphics = 0;
        for (const pc::ScreenCell& cell : screen.cells)
            graphics += cell.graphics;
        benchmark::DoNotOptimize(screen.cells.data());
    }
    state.counters["graphics_cells"] = graphics;
}

void BM_ReadVgaScreen(benchmark::State& state)
{
    pc::Machine machine(bench_config());
    paint_screen(0x12);
    read_screens(state, machine);
}
BENCHMARK(BM_ReadVgaScreen)->Unit(benchmark::kMicrosecond);

void BM_ReadEgaScreen(benchmark::State& state)
{
    pc::Machine machine(bench_config());
    paint_screen(0x10);
    read_screens(state, machine);
}
BENCHMARK(BM_ReadEgaScreen)->Unit(benchmark::kMicrosecond);

// The slow path for every cell: noise matches no glyph.
void BM_ReadNoiseScreen(benchmark::State& state)
{
    pc::Machine machine(bench_config());
    pc::Regs r;
    r.ax = 0x12;
    pc::int86(0x10, r);
    std::mt19937 random(99);
    for (uint32_t i = 0; i < 80 * 480; ++i)
        machine.vga().planes_for_bios()[i] = static_cast<uint32_t>(random());
    read_screens(state, machine);
}
BENCHMARK(BM_ReadNoiseScreen)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
