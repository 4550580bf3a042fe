// What kind of PC to build: filled from the command line by the hosts,
// and by tests directly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pc {

enum class AdapterKind { VGA, EGA, CGA, MDA, HERCULES };
enum class ClockKind { REAL, VIRTUAL };
// The command interpreter COMSPEC names: the PC's own on drive Z:, or the
// host's shell ($SHELL), which runs on the host's terminal.
enum class ShellKind { BUILT_IN, HOST };

// A moment on the PC's calendar and clock, in local time.
struct DateTime {
    int year = 1980;
    int month = 1;      // 1 to 12
    int day = 1;        // 1 to the month's length
    int hour = 0;
    int minute = 0;
    int second = 0;
    int hundredths = 0;

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

struct Mount {
    char drive = 'C';
    std::string host_dir;
};

struct MachineConfig {
    AdapterKind adapter = AdapterKind::VGA;
    bool mouse_present = true;
    int floppy_drives = 2;       // 0, 1 or 2 diskette drives in the equipment word
    int memory_kb = 640;         // conventional memory
    ClockKind clock = ClockKind::REAL;
    // What the PC's clock says at power-on; without it, the host's local
    // time (a virtual clock: the host's date at midnight).
    std::optional<DateTime> date;
    int dos_version_major = 5;   // 2 selects the old program-path lookup
    std::vector<Mount> mounts;   // C: defaults to the working directory
    ShellKind shell = ShellKind::BUILT_IN;
    std::string program_path;    // host path of the running program (argument 0)
    std::vector<std::string> arguments;  // the program's command-line tail, as DOS sees it
};

} // namespace pc
