// One monkey run: the demo in this process on a fresh PC, driven by a
// script, with the invariants checked every few hundred steps and once
// more at the end. Ends the process (the PC powers off), so the caller
// runs it in a child.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace monkey {

// Where the parent learns how far a child got, in memory both share.
struct Progress {
    uint64_t steps_done = 0;
};

struct RunOptions {
    std::string script;       // the whole script text
    size_t check_every = 250; // commands between checks
    int memory_kb = 640;      // the PC's conventional memory
    bool ega = false;         // an EGA card instead of the VGA
    std::string folder;       // the working directory, drive C:
    Progress* progress = nullptr;
};

// Exit codes of a run.
inline constexpr int RUN_PASSED = 0;
inline constexpr int RUN_FAULT = 3;        // an invariant did not hold
inline constexpr int RUN_ENDED_EARLY = 4;  // the program stopped before the script did

[[noreturn]] void run_in_this_process(const RunOptions& options);

} // namespace monkey
