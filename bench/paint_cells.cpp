// Painting a full 80 x 30 screen of cells in mode 0x12 through `paint_cells`,
// which programs the graphics controller and stores into video memory as
// the driver does, against the floor: a plain C++ loop that stores the same
// glyph rows in the same colours into four separate byte arrays, with no
// ports, no emulated memory and no driver.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "bench/against_floor.h"
#include "core/draw_buffer.h"
#include "core/screen.h"
#include "graphics/cell_painter.h"
#include "graphics/cograph.h"
#include "graphics/driver_state.h"
#include "platform/pc.h"

namespace {

constexpr int COLUMNS = 80;
constexpr int ROWS = 30;
constexpr int GLYPH_ROWS = 16;
constexpr size_t PLANE_BYTES = 0x10000;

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

// Every character and every attribute but the ownership one, in turn.
std::vector<corvane::DrawBuffer> screen_rows()
{
    std::vector<corvane::DrawBuffer> rows(ROWS);
    for (int row = 0; row < ROWS; ++row)
        for (int column = 0; column < COLUMNS; ++column)
            rows[size_t(row)][size_t(column)] =
                corvane::make_cell(static_cast<uint8_t>((row * COLUMNS + column) * 7),
                                   static_cast<uint8_t>((row * COLUMNS + column) % 0xFF));
    return rows;
}

// The floor's own copy of the glyphs and its four planes.
struct PlainPlanes {
    std::array<uint8_t, 256 * GLYPH_ROWS> font{};
    std::array<std::vector<uint8_t>, 4> planes;

    PlainPlanes()
    {
        for (size_t i = 0; i < font.size(); ++i)
            font[i] = corvane::font_table[i];
        for (auto& p : planes)
            p.assign(PLANE_BYTES, 0);
    }

    void paint(const std::vector<corvane::DrawBuffer>& rows)
    {
        for (int row = 0; row < ROWS; ++row) {
            for (int column = 0; column < COLUMNS; ++column) {
                uint16_t cell = rows[size_t(row)][size_t(column)];
                const uint8_t* glyph = &font[size_t(cell & 0xFF) * GLYPH_ROWS];
                uint8_t attr = static_cast<uint8_t>(cell >> 8);
                size_t at = size_t(row) * GLYPH_ROWS * COLUMNS + size_t(column);
                for (int p = 0; p < 4; ++p) {
                    uint8_t fg = (attr >> p) & 1 ? 0xFF : 0x00;
                    uint8_t bg = (attr >> (p + 4)) & 1 ? 0xFF : 0x00;
                    uint8_t* out = planes[size_t(p)].data() + at;
                    for (int r = 0; r < GLYPH_ROWS; ++r)
                        out[r * COLUMNS] = static_cast<uint8_t>((glyph[r] & fg) | (~glyph[r] & bg));
                }
            }
        }
        benchmark::ClobberMemory();
    }
};

void BM_PaintCellsFullScreen(benchmark::State& state)
{
    auto machine = vga_machine();
    std::vector<corvane::DrawBuffer> rows = screen_rows();
    PlainPlanes plain;
    bench::run_against_floor(
        state,
        [&] {
            for (int row = 0; row < ROWS; ++row)
                corvane::paint_cells(rows[size_t(row)].data(), COLUMNS, static_cast<uint16_t>(row * 160));
        },
        [&] { plain.paint(rows); });
    state.SetItemsProcessed(state.iterations() * COLUMNS * ROWS);
}
BENCHMARK(BM_PaintCellsFullScreen)->Unit(benchmark::kMicrosecond)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
