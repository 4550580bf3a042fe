// Presenting a frame: the planar picture of mode 0x12 turned into 32-bit
// pixels, against the floor of copying a frame of that size.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "platform/pc.h"
#include "platform/vga.h"

namespace {

// Times the emulated VGA's rendering of its video memory into a host buffer of 32-bit pixels, once
// for a planar graphics picture and once for a text screen. The planar case also reports its time
// as a multiple of a plain frame copy, measured just before its loop. The same copy runs as a
// benchmark of its own, so that it appears in the table too.
constexpr size_t FRAME_PIXELS = 640 * 480;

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

// Nanoseconds per copy of one 640 x 480 x 32-bit frame.
double memcpy_floor_ns()
{
    std::vector<uint32_t> from(FRAME_PIXELS, 0x123456), to(FRAME_PIXELS);
    constexpr int RUNS = 200;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < RUNS; ++i) {
        // Changing one pixel before each copy keeps the source from being the same every time. The
        // index is the run number, so RUNS must not exceed FRAME_PIXELS.
        from[static_cast<size_t>(i)] = static_cast<uint32_t>(i);
        std::memcpy(to.data(), from.data(), FRAME_PIXELS * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    auto elapsed = std::chrono::steady_clock::now() - start;
    return std::chrono::duration<double, std::nano>(elapsed).count() / RUNS;
}

void BM_MemcpyFrame(benchmark::State& state)
{
    std::vector<uint32_t> from(FRAME_PIXELS, 0x123456), to(FRAME_PIXELS);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), FRAME_PIXELS * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(FRAME_PIXELS * sizeof(uint32_t)));
}
BENCHMARK(BM_MemcpyFrame);

void BM_PresentPlanarFrame(benchmark::State& state)
{
    pc::Machine machine(bench_config());
    set_mode(0x12);
    std::mt19937 random(12345);
    // One value covers eight pixels, so a line takes 640 / 8 = 80 and the picture 38,400. The
    // fixed seed gives the same picture in every run.
    for (uint32_t i = 0; i < 80 * 480; ++i)
        machine.vga().planes_for_bios()[i] = static_cast<uint32_t>(random());
    std::vector<uint32_t> frame(FRAME_PIXELS);
    const double floor_ns = memcpy_floor_ns();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        machine.vga().render(frame.data());
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
    auto elapsed = std::chrono::steady_clock::now() - start;
    double per_frame_ns = std::chrono::duration<double, std::nano>(elapsed).count() / double(state.iterations());
    state.counters["memcpy_ns"] = floor_ns;
    state.counters["x_memcpy"] = per_frame_ns / floor_ns;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(FRAME_PIXELS * sizeof(uint32_t)));
}
BENCHMARK(BM_PresentPlanarFrame);

void BM_PresentTextFrame(benchmark::State& state)
{
    pc::Machine machine(bench_config());
    // The cast cuts the attribute to eight bits: for i = 300, 300 * 7 = 0x834 and the character is
    // 0x2C, which stores 0x342C.
    for (uint32_t i = 0; i < 80 * 25; ++i)
        pc::poke16(pc::TEXT_BUFFER_COLOUR + i * 2, static_cast<uint16_t>((i * 7) << 8 | (i & 0xFF)));
    // Room for 80 x 25 cells of 8 x 16 pixels; render() gets only a pointer, so the buffer has to
    // be sized here.
    std::vector<uint32_t> frame(640 * 400);
    for (auto _ : state) {
        machine.vga().render(frame.data());
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PresentTextFrame);

} // namespace

BENCHMARK_MAIN();
