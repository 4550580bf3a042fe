// Reading the whole screen back into cells, in both graphics modes, from a
// screen painted the way the graphics driver paints it. The floor reads the
// same pixels and nothing more: a plain loop over four separate byte arrays
// holding the planes that adds up each cell's lines of the four planes
// into one value. `x_target` is the time against the 0.3 ms a full 80 x 30
// screen may take.
#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <vector>

#include "bench/against_floor.h"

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

// The floor's copy of the planes, one plain array each.
struct PlainPlanes {
    std::array<std::vector<uint8_t>, 4> planes;
    int height, rows;

    PlainPlanes(const pc::Vga& vga, int char_height) : height(char_height), rows(vga.frame_height() / char_height)
    {
        for (int p = 0; p < 4; ++p) {
            planes[size_t(p)].resize(pc::VGA_PLANE_SIZE);
            for (uint32_t o = 0; o < pc::VGA_PLANE_SIZE; ++o)
                planes[size_t(p)][o] = vga.plane_byte(p, o);
        }
    }

    void read(std::vector<uint32_t>& cells) const
    {
        cells.resize(size_t(80 * rows));
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < 80; ++col) {
                uint32_t folded = 0;
                size_t at = size_t(row * height * 80 + col);
                for (int line = 0; line < height; ++line, at += 80)
                    folded += uint32_t(planes[0][at] | planes[1][at] << 8 | planes[2][at] << 16 |
                                       uint32_t(planes[3][at]) << 24);
                cells[size_t(row * 80 + col)] = folded;
            }
        }
        benchmark::DoNotOptimize(cells.data());
    }
};

void read_screens(benchmark::State& state, pc::Machine& machine, int char_height)
{
    PlainPlanes plain(machine.vga(), char_height);
    std::vector<uint32_t> folded;
    int graphics = 0;
    bench::run_against_floor(
        state,
        [&] {
            pc::ScreenCells screen = pc::read_screen(machine);
            graphics = 0;
            for (const pc::ScreenCell& cell : screen.cells)
                graphics += cell.graphics;
            benchmark::DoNotOptimize(screen.cells.data());
        },
        [&] { plain.read(folded); });
    state.counters["graphics_cells"] = graphics;
    state.counters["x_target"] = state.counters["ns"] / 300000.0;
}

void BM_ReadVgaScreen(benchmark::State& state)
{
    pc::Machine machine(bench_config());
    paint_screen(0x12);
    read_screens(state, machine, 16);
}
BENCHMARK(BM_ReadVgaScreen)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_ReadEgaScreen(benchmark::State& state)
{
    pc::Machine machine(bench_config());
    paint_screen(0x10);
    read_screens(state, machine, 14);
}
BENCHMARK(BM_ReadEgaScreen)->Unit(benchmark::kMicrosecond)->UseManualTime();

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
    read_screens(state, machine, 16);
}
BENCHMARK(BM_ReadNoiseScreen)->Unit(benchmark::kMicrosecond)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
