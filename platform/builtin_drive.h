// Drive Z:, the PC's own: a small read-only drive whose files live in the
// machine itself. It holds the programs that come with the PC (the command
// interpreter); DOS execute runs them inside the machine, with its screen,
// keyboard and DOS services, the same on every host.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

inline constexpr int DRIVE_BUILT_IN = 25;   // Z:
inline constexpr char BUILT_IN_SHELL[] = "Z:\\COMMAND.COM";

// What a built-in program is given when DOS runs it: its program segment
// prefix (the command tail at PSP:80h), its environment block and its own
// DOS path.
struct ProgramStart {
    uint16_t psp = 0;
    uint16_t environment = 0;
    std::string path;
    std::string tail;
};

// A built-in program answers its exit code (0-255).
using BuiltInProgram = int (*)(const ProgramStart& start);

struct BuiltInFile {
    std::string_view dos_name;
    std::string_view content;    // what reading the file gives
    BuiltInProgram program;      // null for a file that is no program
};

// Every file of drive Z:, in directory order.
const std::vector<BuiltInFile>& built_in_files();
// The file of that 8.3 name (upper case), or null.
const BuiltInFile* built_in_file(std::string_view dos_name);

// A descriptor for reading a built-in file from its start, as the host's
// read and seek take it; -1 and errno when the host has no room.
int open_built_in_content(const BuiltInFile& file);

} // namespace pc
