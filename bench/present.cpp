// Presenting the picture as the hosts do: the adapter's changed lines
// gathered, and only those converted into 32-bit pixels. Against the floor
// of copying as many pixels with memcpy: the whole 640 x 480 frame when
// every line changed, one line when the program stored one byte, and the
// 640 x 400 frame of the text mode.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "bench/against_floor.h"
#include "hosts/common/picture_changes.h"
#include "platform/pc.h"
#include "platform/vga.h"

namespace {

constexpr int WIDTH = 640;

pc::MachineConfig bench_config()
{
    pc::MachineConfig c;
    c.clock = pc::ClockKind::VIRTUAL;
    c.mouse_present = false;
    return c;
}

void set_mode(uint8_t mode)
{
    pc::Regs r;
    // The mode is eight bits wide, so AH stays 0, the BIOS function that sets the video mode: 0x12
    // gives AX = 0x0012.
    r.ax = mode;
    pc::int86(0x10, r);
}

// Mode 0x12 with every pixel of the picture in a random colour.
void set_planar_noise()
{
    set_mode(0x12);
    std::mt19937 random(12345);
    pc::Vga& vga = pc::Machine::current().vga();
    for (uint32_t i = 0; i < 80 * 480; ++i)
        vga.planes_for_bios()[i] = static_cast<uint32_t>(random());
}

// What a host does for a frame: gathers the changed lines and converts
// each run of them.
struct Presenter {
    pc::Vga& vga;
    std::vector<uint32_t> frame;
    hosts::PictureChanges changes;

    explicit Presenter(pc::Vga& v) : vga(v), frame(size_t(v.frame_width()) * size_t(v.frame_height())) {}

    void present()
    {
        if (!changes.gather(vga))
            return;
        for (const hosts::LineSpan& span : changes.spans())
            vga.render_lines(frame.data(), span.first, span.count);
        changes.clear();
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
};

// The floor: a copy of `pixels` 32-bit pixels.
struct Copy {
    std::vector<uint32_t> from, to;
    explicit Copy(size_t pixels) : from(pixels, 0x123456), to(pixels) {}
    void operator()()
    {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
};

void BM_PresentFullFrame(benchmark::State& state)
{
    pc::Machine machine(bench_config());
    set_planar_noise();
    pc::Vga& vga = machine.vga();
    Presenter presenter(vga);
    Copy copy(presenter.frame.size());
    bench::run_against(
        state, "memcpy",
        [&] {
            vga.mark_lines_changed(0, vga.frame_height());
            presenter.present();
        },
        copy, 10);
}
BENCHMARK(BM_PresentFullFrame)->UseManualTime();

// The program stores one byte into video memory, as the driver's text
// cursor does; the host brings one line of its frame up to date.
void BM_PresentOneChangedLine(benchmark::State& state)
{
    pc::Machine machine(bench_config());
    set_planar_noise();
    pc::Vga& vga = machine.vga();
    Presenter presenter(vga);
    presenter.present();
    Copy line(WIDTH);
    uint8_t value = 0;
    bench::run_against(
        state, "memcpy",
        [&] {
            pc::poke8(pc::VGA_WINDOW_BEGIN + 200 * 80 + 17, ++value);
            presenter.present();
        },
        line, 100);
    Copy frame(presenter.frame.size());
    state.counters["x_frame_memcpy"] = state.counters["ns"] / (bench::timed(frame, 100) * 1e9);
}
BENCHMARK(BM_PresentOneChangedLine)->UseManualTime();

void BM_PresentTextFrame(benchmark::State& state)
{
    pc::Machine machine(bench_config());
    for (uint32_t i = 0; i < 80 * 25; ++i)
        pc::poke16(pc::TEXT_BUFFER_COLOUR + i * 2, static_cast<uint16_t>((i * 7) << 8 | (i & 0xFF)));
    pc::Vga& vga = machine.vga();
    std::vector<uint32_t> frame(size_t(vga.frame_width()) * size_t(vga.frame_height()));
    Copy copy(frame.size());
    bench::run_against(
        state, "memcpy",
        [&] {
            vga.render(frame.data());
            benchmark::DoNotOptimize(frame.data());
            benchmark::ClobberMemory();
        },
        copy, 10);
}
BENCHMARK(BM_PresentTextFrame)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
