// What kind of PC to build: filled from the command line by the hosts,
// and by tests directly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pc {

enum class AdapterKind { VGA, EGA, CGA, MDA, HERCULES };
enum class ClockKind { REAL, VIRTUAL };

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
    int dos_version_major = 5;   // 2 selects the old program-path lookup
    std::vector<Mount> mounts;   // C: defaults to the working directory
    std::string program_path;    // host path of the running program (argument 0)
    std::vector<std::string> arguments;  // the program's command-line tail, as DOS sees it
};

} // namespace pc
