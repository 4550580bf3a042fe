#include "dialogs/file_paths.h"

#include <algorithm>
#include <vector>

#include "core/upper_case.h"
#include "platform/pc.h"

namespace corvane {

namespace {

constexpr uint8_t INT_DOS = 0x21;
constexpr uint16_t FREE_SPACE_INVALID = 0xFFFF;
constexpr size_t CURRENT_DIR_BUFFER = 64;

// Where find first and find next leave the entry in the transfer area.
constexpr size_t AREA_ATTR = 0x15;
constexpr size_t AREA_TIME = 0x16;
constexpr size_t AREA_DATE = 0x18;
constexpr size_t AREA_SIZE_FIELD = 0x1A;
constexpr size_t AREA_NAME = 0x1E;
constexpr size_t AREA_NAME_LENGTH = 13;

// Characters DOS takes for separators or redirection, never for a name.
constexpr std::string_view FORBIDDEN_IN_NAMES = ";,=+<>|\"[] \x0C";

// DOS gives the directory without drive or leading backslash, as in "DOCS\OLD", and an empty text
// for the root. A failed call gives an empty text too.
std::string dos_current_dir(char drive)
{
    std::array<char, CURRENT_DIR_BUFFER + 1> buffer{};
    pc::Regs r;
    r.ax = 0x4700;
    r.set_dl(static_cast<uint8_t>(upper_case(drive) - 'A' + 1));
    r.host_buffer = buffer.data();
    r.host_buffer_size = buffer.size();
    pc::int86(INT_DOS, r);
    if (r.carry())
        return {};
    return std::string(buffer.data());
}

bool is_root(std::string_view path)
{
    if (path.size() >= 2 && path[1] == ':')
        path.remove_prefix(2);
    return path == "\\";
}

} // namespace

// "C:\DOCS\REPORT.TXT" gives "C:\DOCS\", "REPORT" and ".TXT"; the dot stays with the extension.
// Names are cut to 8 characters and extensions to 4 with the dot, so "LONGFILENAME.TEXT" gives
// "LONGFILE" and ".TEX".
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

// Collects the parts of the current directory and then of the path, dropping "." and letting ".."
// remove the part before it. With drive C in "DOCS\OLD", "..\a.txt" becomes "C:\DOCS\A.TXT".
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
                // At the root there is nothing to go up from, so "C:\..\X" is "C:\X".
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
    // A relative path starts from the directory of the drive it names, not of the current drive:
    // "D:X" is resolved in D's.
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

bool is_wild(std::string_view text)
{
    return text.find_first_of("?*") != std::string_view::npos;
}

bool drive_valid(char letter)
{
    letter = upper_case(letter);
    if (letter < 'A' || letter > 'Z')
        return false;
    pc::Regs r;
    // The free space is asked for only because DOS answers with FFFFh in AX when the drive is
    // invalid.
    r.ax = 0x3600;
    r.set_dl(static_cast<uint8_t>(letter - 'A' + 1));
    pc::int86(INT_DOS, r);
    return r.ax != FREE_SPACE_INVALID;
}

bool path_valid(std::string_view path)
{
    std::string full = expand_path(path);
    // A root has no directory entry to find, so "C:\", three characters, is judged by its drive.
    // Longer paths lose a final backslash first, since DOS finds "C:\DOCS" but not "C:\DOCS\".
    if (full.size() > 3) {
        if (full.back() == '\\')
            full.pop_back();
        DirectorySearch search(full, FILE_ATTR_DIRECTORY);
        return search.found() && search.is_directory();
    }
    return !full.empty() && drive_valid(full[0]);
}

// The path goes to DOS unexpanded, so a relative one is taken from the current directory. With a
// wildcard, the first match alone is judged.
bool is_directory(std::string_view path)
{
    if (path.empty() || is_root(path))
        return false;
    // The directory is the entry named before a final backslash.
    if (path.back() == '\\')
        path.remove_suffix(1);
    DirectorySearch search(path, FILE_ATTR_DIRECTORY);
    return search.found() && search.is_directory();
}

char current_drive_letter()
{
    pc::Regs r;
    r.ax = 0x1900;
    pc::int86(INT_DOS, r);
    // This call counts drives from 0 for A, while those that take a drive in DL count from 1 and
    // keep 0 for the current drive.
    return static_cast<char>('A' + r.al());
}

std::string current_directory()
{
    const char drive = current_drive_letter();
    std::string dir = std::string{drive, ':', '\\'} + dos_current_dir(drive);
    if (dir.size() > MAX_DIRECTORY_LENGTH)
        dir.resize(MAX_DIRECTORY_LENGTH);
    // At a root the text already ends in a backslash. Added after the cut, the backslash can make
    // the result one longer than MAX_DIRECTORY_LENGTH.
    if (dir.size() > 3)
        dir += '\\';
    return dir;
}

// The directory part must exist, but the file itself is not looked for, so the name of a new file
// can pass.
bool valid_file_name(std::string_view path)
{
    const PathParts parts = split_path(path);
    if (!parts.dir.empty() && !path_valid(parts.dir))
        return false;
    return parts.name.find_first_of(FORBIDDEN_IN_NAMES) == std::string::npos &&
           parts.dir.find_first_of(FORBIDDEN_IN_NAMES) == std::string::npos;
}

std::string with_backslash(std::string_view dir)
{
    std::string out(dir);
    if (!out.empty() && out.back() != '\\')
        out += '\\';
    return out;
}

std::string without_backslash(std::string_view dir)
{
    if (dir.size() > 3 && dir.back() == '\\')
        dir.remove_suffix(1);
    return std::string(dir);
}

bool change_directory(std::string_view path)
{
    std::string name(path);
    pc::Regs r;
    r.ax = 0x3B00;
    r.host_buffer = name.data();
    r.host_buffer_size = name.size() + 1;
    pc::int86(INT_DOS, r);
    if (r.carry())
        return false;
    if (name.size() >= 2 && name[1] == ':') {
        pc::Regs select;
        select.ax = 0x0E00;
        select.set_dl(static_cast<uint8_t>(upper_case(name[0]) - 'A'));
        pc::int86(INT_DOS, select);
    }
    return true;
}

// 0x1E6570E0 gives 5 March 1995, 14:07:00, with seconds kept in steps of two. The fields are not
// checked: a damaged value can give month 0 or 15, or hour 31, and callers must allow for that.
UnpackedTime unpack_time(uint32_t packed)
{
    const auto date = static_cast<uint16_t>(packed >> 16);
    const auto time = static_cast<uint16_t>(packed);
    UnpackedTime t;
    t.year = 1980 + (date >> 9);
    t.month = (date >> 5) & 0x0F;
    t.day = date & 0x1F;
    t.hour = time >> 11;
    t.minute = (time >> 5) & 0x3F;
    t.second = (time & 0x1F) * 2;
    return t;
}

// ---- directory searches ------------------------------------------------------

DirectorySearch::DirectorySearch(std::string_view pattern, uint8_t attr_mask)
{
    // Find first writes its match into the transfer area, so the search's own must be in place
    // before the call.
    use_own_area();
    std::string name(pattern);
    pc::Regs r;
    r.ax = 0x4E00;
    // The mask widens the search rather than narrowing it: normal files turn up beside
    // directories, so callers still have to test is_directory.
    r.cx = attr_mask;
    r.host_buffer = name.data();
    // The extra byte is the closing zero, where DOS stops reading the name.
    r.host_buffer_size = name.size() + 1;
    pc::int86(INT_DOS, r);
    found_ = !r.carry();
}

DirectorySearch::~DirectorySearch()
{
    restore_area();
}

bool DirectorySearch::next()
{
    // A search that has run out stays at its end and makes no more DOS calls.
    if (!found_)
        return false;
    pc::Regs r;
    r.ax = 0x4F00;
    pc::int86(INT_DOS, r);
    found_ = !r.carry();
    return found_;
}

// Find first writes into the transfer area; the program's own holds the
// command tail until something else is set, so a buffer of the search's
// own takes its place meanwhile.
void DirectorySearch::use_own_area()
{
    pc::Regs get;
    get.ax = 0x2F00;
    pc::int86(INT_DOS, get);
    saved_seg_ = get.es;
    saved_off_ = get.bx;
    saved_host_ = get.host_buffer;
    saved_host_size_ = get.host_buffer_size;

    pc::Regs set;
    set.ax = 0x1A00;
    set.host_buffer = area_.data();
    set.host_buffer_size = area_.size();
    pc::int86(INT_DOS, set);
}

void DirectorySearch::restore_area()
{
    pc::Regs r;
    r.ax = 0x1A00;
    r.ds = saved_seg_;
    r.dx = saved_off_;
    r.host_buffer = saved_host_;
    r.host_buffer_size = saved_host_size_;
    pc::int86(INT_DOS, r);
}

uint8_t DirectorySearch::attr() const
{
    return area_[AREA_ATTR];
}

uint32_t DirectorySearch::time() const
{
    auto word = [this](size_t at) { return static_cast<uint32_t>(area_[at] | (area_[at + 1] << 8)); };
    // The date goes in the high word, the layout that unpack_time takes apart.
    return (word(AREA_DATE) << 16) | word(AREA_TIME);
}

uint32_t DirectorySearch::size() const
{
    uint32_t v = 0;
    // The bytes are stored low first, so they are taken from the last down: 10 27 00 00 gives
    // 0x2710, or 10000.
    for (size_t i = 4; i-- > 0;)
        v = (v << 8) | area_[AREA_SIZE_FIELD + i];
    return v;
}

// The view points into the transfer area: next() overwrites it and it ends with the search, so a
// name to be kept must be copied. The scan stops after 12 characters even without a closing zero.
std::string_view DirectorySearch::name() const
{
    const char* chars = reinterpret_cast<const char*>(area_.data() + AREA_NAME);
    size_t n = 0;
    while (n < AREA_NAME_LENGTH - 1 && chars[n] != 0)
        ++n;
    return {chars, n};
}

} // namespace corvane
