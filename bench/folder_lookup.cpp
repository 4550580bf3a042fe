// Opening one file by name through DOS in a folder of 50,000 files, against
// the floor of the host opening the same file by its path: once the folder
// has been read, a lookup must not cost the folder's size again.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/pc.h"

namespace {

namespace fs = std::filesystem;

// Times an open and close of one file through INT 21h in a large temporary folder, mounted as
// drive C of an emulated machine, and divides it by the time the host needs for the same file. The
// folder is built once, on first use, and has to exist before the machine is made from its
// configuration. The first DOS open is timed apart from the measured loop, so that its cost shows
// as a counter of its own.
constexpr int FILE_COUNT = 50000;

class Folder {
public:
    Folder()
    {
        dir_ = fs::temp_directory_path() / ("codemo-bench-folder-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        for (int i = 0; i < FILE_COUNT; ++i)
            std::ofstream(dir_ / ("file number " + std::to_string(i) + ".text"));
        std::ofstream(dir_ / "WANTED.TXT") << "x";
        // An hour old: a folder that is not being changed.
        struct timespec times[2];
        times[0].tv_sec = times[1].tv_sec = time(nullptr) - 3600;
        times[0].tv_nsec = times[1].tv_nsec = 0;
        // This comes after the last file is made, because adding an entry would set the folder's
        // modification time to now again.
        utimensat(AT_FDCWD, dir_.c_str(), times, 0);
    }
    ~Folder()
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
    std::string wanted() const { return (dir_ / "WANTED.TXT").string(); }

private:
    fs::path dir_;
};

const Folder& folder()
{
    // The library may call a benchmark function several times while it settles the iteration
    // count; the static keeps the 50,001 files from being made anew for each call.
    static Folder f;
    return f;
}

bool open_and_close_through_dos()
{
    char name[] = "C:\\WANTED.TXT";
    pc::Regs open;
    open.ax = 0x3D00;
    open.host_buffer = name;
    // The size includes the terminating zero: 13 characters and the zero make 14.
    open.host_buffer_size = sizeof name;
    pc::int86(0x21, open);
    // With carry set, AX holds an error code instead of a handle, so there is nothing to close.
    if (open.carry())
        return false;
    pc::Regs close;
    close.ax = 0x3E00;
    close.bx = open.ax;
    pc::int86(0x21, close);
    return true;
}

double host_open_floor_ns()
{
    constexpr int RUNS = 2000;
    std::string path = folder().wanted();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < RUNS; ++i) {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        benchmark::DoNotOptimize(fd);
        ::close(fd);
    }
    auto elapsed = std::chrono::steady_clock::now() - start;
    return std::chrono::duration<double, std::nano>(elapsed).count() / RUNS;
}

void BM_OpenByNameAmongFiftyThousand(benchmark::State& state)
{
    pc::Machine machine(folder().config());
    const double floor_ns = host_open_floor_ns();
    auto first = std::chrono::steady_clock::now();
    bool found = open_and_close_through_dos();   // reads the folder once
    const double first_ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - first).count();
    auto start = std::chrono::steady_clock::now();
    // The open stands to the left of && so that it still runs after a failure; a single miss
    // leaves found false to the end.
    for (auto _ : state)
        found = open_and_close_through_dos() && found;
    auto elapsed = std::chrono::steady_clock::now() - start;
    const double per_open_ns = std::chrono::duration<double, std::nano>(elapsed).count() / double(state.iterations());
    state.counters["host_open_ns"] = floor_ns;
    state.counters["first_open_ms"] = first_ns / 1e6;
    state.counters["x_host_open"] = per_open_ns / floor_ns;
    if (!found)
        state.SkipWithError("WANTED.TXT was not found");
}
BENCHMARK(BM_OpenByNameAmongFiftyThousand)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
