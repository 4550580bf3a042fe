// The DOS path services the demo needs from its runtime: the DOS version,
// environment variables, splitting and expanding paths, and searching a
// list of directories for a file, all through interrupt 0x21.
#pragma once

#include <string>
#include <string_view>

namespace codemo {

// Paths handed to the framework are at most this long.
inline constexpr size_t MAX_PATH_LENGTH = 79;

struct PathParts {
    std::string dir;    // with its trailing backslash (or drive colon), may be empty
    std::string name;   // at most 8 characters
    std::string ext;    // with its dot, at most 4 characters
};

int dos_version_major();

// The value of `name` in the program's environment block, or "".
std::string get_env(std::string_view name);

PathParts split_path(std::string_view path);

// `path` made absolute against a current drive and directory ("C" and
// "DIR\SUB", no leading backslash), upper-cased, with "." and ".." taken
// out. `current_dir_of` answers the current directory of another drive.
std::string expand_path_with(std::string_view path, char current_drive,
                             std::string (*current_dir_of)(char drive));
// The same against the DOS current drive and directories.
std::string expand_path(std::string_view path);

// Whether the last name of `path`, with any extension, is one of the
// character devices DOS keeps in every directory (CON, AUX, PRN, NUL, COM1
// to COM4, LPT1 to LPT3, CLOCK$).
bool is_device_name(std::string_view path);

// Whether a file (not a directory) of that name exists.
bool file_exists(std::string_view path);

// `name` as it stands, else in each directory of the ';'-separated list
// in turn; the first path that names a file, or "" when none does.
std::string file_search(std::string_view name, std::string_view dir_list);

} // namespace codemo
