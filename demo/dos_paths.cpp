#include "demo/dos_paths.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "core/upper_case.h"
#include "platform/dos_layout.h"
#include "platform/memory.h"
#include "platform/pc.h"

namespace codemo {

using corvane::upper_case;

namespace {

constexpr uint16_t PSP_ENVIRONMENT_OFFSET = 0x2C;
constexpr uint16_t ENVIRONMENT_LIMIT = 32768;
constexpr size_t DTA_SIZE = 43;
constexpr size_t DTA_ATTR_OFFSET = 21;
constexpr uint8_t ATTR_DIRECTORY = 0x10;
constexpr uint8_t ATTR_FILES = 0x27;   // read-only, hidden, system, archive
constexpr size_t CURRENT_DIR_BUFFER = 64;

char current_drive_letter()
{
    pc::Regs r;
    r.ax = 0x1900;
    pc::int86(0x21, r);
    return static_cast<char>('A' + r.al());
}

std::string dos_current_dir(char drive)
{
    std::array<char, CURRENT_DIR_BUFFER + 1> buffer{};
    pc::Regs r;
    r.ax = 0x4700;
    r.set_dl(static_cast<uint8_t>(upper_case(drive) - 'A' + 1));
    r.host_buffer = buffer.data();
    r.host_buffer_size = buffer.size();
    pc::int86(0x21, r);
    if (r.carry())
        return {};
    return std::string(buffer.data());
}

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
    while (at < ENVIRONMENT_LIMIT && pc::peek8(pc::linear(env, at)) != 0) {
        std::string entry;
        while (at < ENVIRONMENT_LIMIT) {
            char c = static_cast<char>(pc::peek8(pc::linear(env, at++)));
            if (c == 0)
                break;
            entry += c;
        }
        size_t eq = entry.find('=');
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

PathParts split_path(std::string_view path)
{
    PathParts parts;
    size_t cut = path.find_last_of("\\:");
    size_t name_start = cut == std::string_view::npos ? 0 : cut + 1;
    parts.dir = std::string(path.substr(0, name_start));
    std::string_view rest = path.substr(name_start);
    size_t dot = rest.find('.');
    parts.name = std::string(rest.substr(0, std::min(dot, size_t{8})));
    if (dot != std::string_view::npos)
        parts.ext = std::string(rest.substr(dot, 4));
    return parts;
}

std::string expand_path_with(std::string_view path, char current_drive, std::string (*current_dir_of)(char drive))
{
    char drive = upper_case(current_drive);
    if (path.size() >= 2 && path[1] == ':') {
        drive = upper_case(path[0]);
        path.remove_prefix(2);
    }
    std::vector<std::string> parts;
    auto add_parts = [&parts](std::string_view text) {
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find('\\', start);
            if (end == std::string_view::npos)
                end = text.size();
            std::string_view part = text.substr(start, end - start);
            if (part == "..") {
                if (!parts.empty())
                    parts.pop_back();
            } else if (!part.empty() && part != ".") {
                std::string word;
                for (char c : part)
                    word += upper_case(c);
                parts.push_back(word);
            }
            start = end + 1;
        }
    };
    if (path.empty() || path.front() != '\\')
        add_parts(current_dir_of ? current_dir_of(drive) : std::string());
    add_parts(path);

    std::string full{drive, ':', '\\'};
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            full += '\\';
        full += parts[i];
    }
    // A name that ends in a backslash names a directory; keep the mark.
    if (!path.empty() && path.back() == '\\' && !parts.empty())
        full += '\\';
    return full;
}

std::string expand_path(std::string_view path)
{
    return expand_path_with(path, current_drive_letter(), dos_current_dir);
}

bool is_device_name(std::string_view path)
{
    static constexpr std::string_view DEVICES[] = {"CON",  "AUX",  "PRN",  "NUL",  "COM1", "COM2",
                                                   "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};
    size_t cut = path.find_last_of("\\:");
    std::string_view last = cut == std::string_view::npos ? path : path.substr(cut + 1);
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
    std::string name(path);
    std::array<uint8_t, DTA_SIZE> dta{};

    // Find first writes into the transfer area; the default one holds the
    // command tail, so a buffer of our own takes its place meanwhile.
    pc::Regs get;
    get.ax = 0x2F00;
    pc::int86(0x21, get);
    pc::Regs set;
    set.ax = 0x1A00;
    set.host_buffer = dta.data();
    set.host_buffer_size = dta.size();
    pc::int86(0x21, set);

    pc::Regs find;
    find.ax = 0x4E00;
    find.cx = ATTR_FILES;
    find.host_buffer = name.data();
    find.host_buffer_size = name.size() + 1;
    pc::int86(0x21, find);
    bool found = !find.carry() && (dta[DTA_ATTR_OFFSET] & ATTR_DIRECTORY) == 0;

    pc::Regs restore;
    restore.ax = 0x1A00;
    restore.ds = get.es;
    restore.dx = get.bx;
    restore.host_buffer = get.host_buffer;
    restore.host_buffer_size = get.host_buffer_size;
    pc::int86(0x21, restore);
    return found;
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
        if (dir.empty())
            continue;
        if (dir.back() != '\\' && dir.back() != ':')
            dir += '\\';
        std::string candidate = dir + std::string(name);
        if (file_exists(candidate))
            return candidate;
    }
    return {};
}

} // namespace codemo
