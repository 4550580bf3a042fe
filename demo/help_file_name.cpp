#include "demo/help_file_name.h"

#include "core/runtime.h"
#include "demo/dos_paths.h"

namespace codemo {

namespace {
constexpr int FIRST_VERSION_WITH_PROGRAM_PATH = 3;
}

std::string program_path()
{
    if (dos_version_major() < FIRST_VERSION_WITH_PROGRAM_PATH)
        return file_search(PROGRAM_FILE_NAME, get_env("PATH"));
    return corvane::param_str(0);
}

std::string help_file_name()
{
    PathParts parts = split_path(program_path());
    std::string dir = parts.dir;
    // "C:\DEMO\" becomes "C:\DEMO"; a root keeps its backslash, since "C:"
    // alone would mean the current directory of that drive.
    if (dir.size() > 1 && dir.back() == '\\' && !(dir.size() == 3 && dir[1] == ':'))
        dir.pop_back();
    std::string found = file_search(HELP_FILE_NAME, dir);
    if (found.size() > MAX_PATH_LENGTH)
        found.resize(MAX_PATH_LENGTH);
    return found;
}

} // namespace codemo
