/*
 * Answers questions about DOS, its environment and its files by reading the program's own memory
 * and calling interrupt 0x21. get_env walks the environment block in place, while file_search
 * builds candidate paths and lets file_exists decide on them. No state is kept here between calls,
 * so the functions need no set order.
 */
#include "demo/dos_paths.h"

#include <algorithm>
#include <cstdint>

#include "core/upper_case.h"
#include "platform/dos_layout.h"
#include "platform/memory.h"
#include "platform/pc.h"

namespace codemo {

using corvane::upper_case;

namespace {

constexpr uint16_t PSP_ENVIRONMENT_OFFSET = 0x2C;
constexpr uint16_t ENVIRONMENT_LIMIT = 32768;
// Read-only, hidden, system and archive files.
constexpr uint8_t ATTR_FILES = corvane::FILE_ATTR_READ_ONLY | corvane::FILE_ATTR_HIDDEN | corvane::FILE_ATTR_SYSTEM |
                               corvane::FILE_ATTR_ARCHIVE;

} // namespace

int dos_version_major()
{
    pc::Regs r;
    r.ax = 0x3000;
    pc::int86(0x21, r);
    return r.al();
}

std::string get_env(std::string_view name)
{
    uint16_t env = pc::peek16(pc::linear(pc::PROGRAM_PSP_SEGMENT, PSP_ENVIRONMENT_OFFSET));
    if (env == 0 || name.empty())
        return {};
    uint16_t at = 0;
    // A zero where an entry would start ends the block; the limit stops the walk if none turns up.
    while (at < ENVIRONMENT_LIMIT && pc::peek8(pc::linear(env, at)) != 0) {
        std::string entry;
        while (at < ENVIRONMENT_LIMIT) {
            char c = static_cast<char>(pc::peek8(pc::linear(env, at++)));
            if (c == 0)
                break;
            entry += c;
        }
        size_t eq = entry.find('=');
        // Checking the length first keeps PATH from matching PATHEXT=, and an entry without '='
        // gives npos and is passed over.
        if (eq == name.size()) {
            bool same = true;
            for (size_t i = 0; i < eq && same; ++i)
                same = upper_case(entry[i]) == upper_case(name[i]);
            if (same)
                return entry.substr(eq + 1);
        }
    }
    return {};
}

bool is_device_name(std::string_view path)
{
    static constexpr std::string_view DEVICES[] = {"CON",  "AUX",  "PRN",  "NUL",  "COM1", "COM2",
                                                   "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};
    size_t cut = path.find_last_of("\\:");
    std::string_view last = cut == std::string_view::npos ? path : path.substr(cut + 1);
    // Without a dot, find gives npos and the whole name stays. "C:\DOS\con.txt" is cut to
    // "con.txt", then "con", and matches as "CON".
    last = last.substr(0, last.find('.'));
    std::string base;
    for (char c : last)
        base += upper_case(c);
    return std::find(std::begin(DEVICES), std::end(DEVICES), base) != std::end(DEVICES);
}

bool file_exists(std::string_view path)
{
    if (path.empty())
        return false;
    corvane::DirectorySearch search(path, ATTR_FILES);
    return search.found() && !search.is_directory();
}

std::string file_search(std::string_view name, std::string_view dir_list)
{
    if (name.empty())
        return {};
    if (file_exists(name))
        return std::string(name);
    size_t start = 0;
    while (start < dir_list.size()) {
        size_t end = dir_list.find(';', start);
        if (end == std::string_view::npos)
            end = dir_list.size();
        std::string dir(dir_list.substr(start, end - start));
        start = end + 1;
        // A doubled semicolon gives an empty piece, and back() below needs at least one character.
        if (dir.empty())
            continue;
        // "C:\DOS" gains a backslash, but "C:" must not: that would turn the drive's current
        // directory into its root.
        if (dir.back() != '\\' && dir.back() != ':')
            dir += '\\';
        std::string candidate = dir + std::string(name);
        if (file_exists(candidate))
            return candidate;
    }
    return {};
}

} // namespace codemo
