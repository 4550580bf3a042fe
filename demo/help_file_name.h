// Where the help file is: the current directory first, then the folder
// the program itself was started from.
#pragma once

#include <string>
#include <string_view>

namespace codemo {

inline constexpr std::string_view HELP_FILE_NAME = "DEMOHELP.HLP";
inline constexpr std::string_view PROGRAM_FILE_NAME = "CODEMO.EXE";

// The program's own path: argument 0 from DOS 3 on, a search of PATH for
// the program's file before that (those versions do not record it).
std::string program_path();

// The help file's path (at most 79 characters), or "" when it is in
// neither place.
std::string help_file_name();

} // namespace codemo
