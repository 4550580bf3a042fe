// Reading a directory of 2,000 files into the file dialog's list: the time,
// against the floor of the DOS searches alone that the reading makes (the
// parent entry, the files and the directories), with nothing kept.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/heap.h"
#include "core/memory.h"
#include "dialogs/file_list.h"
#include "dialogs/file_paths.h"
#include "platform/pc.h"

namespace {

namespace fs = std::filesystem;

// Times how long a file list takes to read a directory through DOS and compares it with the bare
// searches over the same directory. A temporary host folder, mounted as drive C, holds the
// numbered files in a subdirectory. The floor is averaged over ten runs before the list is made,
// then one list reads the directory again and again. The entry count of the last pass decides
// whether the result stands.
constexpr int FILE_COUNT = 2000;
constexpr const char* PATTERN = "C:\\BIG\\*.*";

class Drive {
public:
    Drive()
    {
        dir_ = fs::temp_directory_path() / ("corvane-bench-dir-" + std::to_string(getpid()));
        // The files sit below the root because a DOS root directory has no parent entry to find.
        fs::create_directories(dir_ / "BIG");
        for (int i = 1; i <= FILE_COUNT; ++i) {
            char name[16];
            // The names run from F0001.TXT to F2000.TXT; nine characters and the zero fit the 16
            // bytes, and the 8.3 form needs no shortening.
            std::snprintf(name, sizeof name, "F%04d.TXT", i);
            std::ofstream(dir_ / "BIG" / name) << i;
        }
    }
    ~Drive()
    {
        // With an error_code, a failed removal does not throw out of the destructor.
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

private:
    fs::path dir_;
};

const Drive& drive()
{
    static Drive d;
    return d;
}

// The three searches the reading makes, with nothing kept.
int searches_alone()
{
    using corvane::DirectorySearch;
    int found = 0;
    {
        DirectorySearch parent("C:\\BIG\\*.*", corvane::FILE_ATTR_DIRECTORY);
        // Adds 1 only if the search finds an entry and then a second one; && skips next() when the
        // first is missing.
        found += parent.found() && parent.next();
    }
    // The constructor already makes the first search, so found() is tested before next() is
    // called.
    for (DirectorySearch s(PATTERN, corvane::FILE_ATTR_READ_ONLY | corvane::FILE_ATTR_ARCHIVE); s.found(); s.next())
        ++found;
    for (DirectorySearch s("C:\\BIG\\*.*", corvane::FILE_ATTR_DIRECTORY); s.found(); s.next())
        ++found;
    return found;
}

template <class F>
double mean_ns(int runs, F&& f)
{
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        f();
    auto elapsed = std::chrono::steady_clock::now() - start;
    return std::chrono::duration<double, std::nano>(elapsed).count() / runs;
}

void BM_ReadTwoThousandFiles(benchmark::State& state)
{
    pc::Machine machine(drive().config());
    corvane::init_heap();
    corvane::start_memory();
    const double floor_ns = mean_ns(10, [] { benchmark::DoNotOptimize(searches_alone()); });
    auto* list = new corvane::FileList(corvane::Rect(0, 0, 31, 8), nullptr);
    int entries = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // The list is reused, so this also shows that a read replaces the old entries: appending
        // would give 4,002 after two passes and fail the check below.
        list->read_directory(PATTERN);
        entries = list->range;
    }
    auto elapsed = std::chrono::steady_clock::now() - start;
    const double per_read_ns = std::chrono::duration<double, std::nano>(elapsed).count() / double(state.iterations());
    // Done after the clock has stopped, so that freeing the list is not counted.
    list->destroy();
    state.counters["entries"] = entries;
    state.counters["dos_searches_ns"] = floor_ns;
    state.counters["x_dos_searches"] = per_read_ns / floor_ns;
    // The extra entry is the parent directory: 2,000 files and one make 2,001.
    if (entries != FILE_COUNT + 1)
        state.SkipWithError(("the directory was not read whole: " + std::to_string(entries) + " entries").c_str());
}
BENCHMARK(BM_ReadTwoThousandFiles)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
