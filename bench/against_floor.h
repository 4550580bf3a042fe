// Timing a piece of the system against its floor in one run: the two take
// turns, each timed on the thread's own processor clock so that the other
// work of a busy machine counts for neither, and the benchmark reports the
// measured time per unit, the floor's, and their ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

namespace bench {

inline double thread_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Runs `work` `repeat` times and returns the seconds per run.
template <class Work>
double timed(Work& work, int repeat)
{
    double start = thread_seconds();
    for (int i = 0; i < repeat; ++i)
        work();
    return (thread_seconds() - start) / repeat;
}

// Each iteration times `repeat` runs of the measured work and as many of
// the other (`name`: the floor, or a peer doing the same job). Counters:
// `ns` and `<name>_ns` per run, `x_<name>` = ns / <name>_ns. Register with
// UseManualTime(): the reported time is the measured work's.
template <class Measured, class Other>
void run_against(benchmark::State& state, const char* name, Measured measured, Other other, int repeat = 1)
{
    double measured_total = 0, other_total = 0;
    for (auto _ : state) {
        double m = timed(measured, repeat);
        double f = timed(other, repeat);
        measured_total += m;
        other_total += f;
        state.SetIterationTime(m);
    }
    auto runs = double(state.iterations());
    std::string other_name(name);
    state.counters["ns"] = measured_total / runs * 1e9;
    state.counters[other_name + "_ns"] = other_total / runs * 1e9;
    state.counters["x_" + other_name] = other_total > 0 ? measured_total / other_total : 0;
}

template <class Measured, class Floor>
void run_against_floor(benchmark::State& state, Measured measured, Floor floor, int repeat = 1)
{
    run_against(state, "floor", measured, floor, repeat);
}

} // namespace bench
