// The DOS services the demo needs from its runtime beyond the dialogs' path
// operations: the DOS version, environment variables, device names, and
// searching a list of directories for a file, all through interrupt 0x21.
#pragma once

#include <string>
#include <string_view>

#include "dialogs/file_paths.h"

namespace codemo {

// Splitting and expanding paths are the dialogs' path operations.
using corvane::expand_path;
using corvane::expand_path_with;
using corvane::MAX_PATH_LENGTH;
using corvane::PathParts;
using corvane::split_path;

int dos_version_major();

// The value of `name` in the program's environment block, or "".
std::string get_env(std::string_view name);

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
