// Opening a text file of 16,000 lines in the file viewer: the time, against
// the floor of reading the same bytes through DOS in blocks of the same
// size, and the heap it takes, against the paragraphs of the text itself.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/heap.h"
#include "core/memory.h"
#include "demo/file_viewer.h"
#include "demo/line_collection.h"
#include "platform/pc.h"

namespace {

namespace fs = std::filesystem;

// Measures what it costs to open and destroy a file viewer on a generated text, in time and in
// heap. A temporary host folder with the text is mounted as drive C, and the text also stays in
// memory so that its size is known for the ratios. The DOS floor is taken first on the same
// machine, then the heap top is noted, and the loop compares the top with that mark while a viewer
// is alive. An unexpected line count turns the run into an error.
constexpr int LINE_COUNT = 16000;
constexpr const char* FILE_NAME = "C:\\LINES.TXT";

// Lines of 11 to 22 characters, CR LF at the end of each.
std::string file_text()
{
    std::string text;
    for (int i = 0; i < LINE_COUNT; ++i) {
        // Adding 100000 and dropping the first digit pads the number to five digits: 42 becomes
        // 100042, then 00042.
        std::string number = std::to_string(100000 + i).substr(1);
        text += "Line " + number + " " + std::string(static_cast<size_t>(i % 12), static_cast<char>('a' + i % 26)) + "\r\n";
    }
    return text;
}

class Drive {
public:
    Drive()
    {
        dir_ = fs::temp_directory_path() / ("codemo-bench-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        text_ = file_text();
        // Binary mode writes the CR LF pairs unchanged, so the file is as long as text_.
        std::ofstream(dir_ / "LINES.TXT", std::ios::binary) << text_;
    }
    ~Drive()
    {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    pc::MachineConfig config() const
    {
        pc::MachineConfig c;
        c.clock = pc::ClockKind::VIRTUAL;
        c.mouse_present = false;
        c.mounts = {pc::Mount{'C', dir_.string()}};
        return c;
    }
    size_t bytes() const { return text_.size(); }

private:
    fs::path dir_;
    std::string text_;
};

const Drive& drive()
{
    static Drive d;
    return d;
}

// The file's bytes through DOS: open, 4 KiB reads to the end, close.
size_t read_through_dos()
{
    std::array<char, 4096> buffer{};
    std::string name(FILE_NAME);
    pc::Regs open;
    open.ax = 0x3D00;
    open.host_buffer = name.data();
    // The extra byte is the terminating zero that std::string keeps after its last character.
    open.host_buffer_size = name.size() + 1;
    pc::int86(0x21, open);
    size_t total = 0;
    for (;;) {
        pc::Regs read;
        read.ax = 0x3F00;
        read.bx = open.ax;
        read.cx = static_cast<uint16_t>(buffer.size());
        read.host_buffer = buffer.data();
        read.host_buffer_size = buffer.size();
        pc::int86(0x21, read);
        // A read at the end of the file succeeds with AX = 0. The 295,984 bytes take 72 full
        // blocks, one of 1,072 bytes and then that empty read.
        if (read.carry() || read.ax == 0)
            break;
        total += read.ax;
        benchmark::DoNotOptimize(buffer.data());
    }
    pc::Regs close;
    close.ax = 0x3E00;
    close.bx = open.ax;
    pc::int86(0x21, close);
    return total;
}

double dos_read_floor_ns()
{
    constexpr int RUNS = 20;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < RUNS; ++i)
        benchmark::DoNotOptimize(read_through_dos());
    auto elapsed = std::chrono::steady_clock::now() - start;
    return std::chrono::duration<double, std::nano>(elapsed).count() / RUNS;
}


void BM_OpenSixteenThousandLines(benchmark::State& state)
{
    pc::Machine machine(drive().config());
    corvane::init_heap();
    corvane::start_memory();
    const double floor_ns = dos_read_floor_ns();
    const uint32_t top_before = corvane::heap_top().linear();
    // Sixteen signed bits hold the expected 16,000; a LINE_COUNT above 32,767 would not fit.
    int16_t lines = 0;
    uint32_t used_paragraphs = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto* viewer = new codemo::FileViewer(corvane::Rect(0, 0, 78, 26), nullptr, nullptr, FILE_NAME);
        lines = viewer->file_lines->count;
        // Taken before destroy(), while the viewer still holds its memory; a paragraph is 16
        // bytes.
        used_paragraphs = (corvane::heap_top().linear() - top_before) / 16;
        viewer->destroy();
    }
    auto elapsed = std::chrono::steady_clock::now() - start;
    const double per_open_ns = std::chrono::duration<double, std::nano>(elapsed).count() / double(state.iterations());
    state.counters["lines"] = lines;
    state.counters["dos_read_ns"] = floor_ns;
    state.counters["x_dos_read"] = per_open_ns / floor_ns;
    state.counters["heap_paragraphs"] = used_paragraphs;
    // The text fills 295,984 / 16 = 18,499 paragraphs, so a ratio of 1 would mean no more heap
    // than the bare text.
    state.counters["x_text_paragraphs"] = used_paragraphs / (double(drive().bytes()) / 16);
    if (lines != LINE_COUNT)
        state.SkipWithError(("the file was not read whole: " + std::to_string(lines) + " lines, heap " +
                             std::to_string(corvane::heap_top().linear()) + " to " + std::to_string(corvane::heap_end().linear())).c_str());
}
BENCHMARK(BM_OpenSixteenThousandLines)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
