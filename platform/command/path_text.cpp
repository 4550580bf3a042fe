/*
 * Cuts DOS paths and names into parts and builds new names and directory listing columns from
 * them. The splitting functions return views into the caller's text, which must outlive them,
 * while the functions that build text return strings of their own. Name templates and listing
 * lines share one split into base and extension and the same 8 and 3 character field widths.
 * Nothing is kept between calls, so they can be made in any order.
 */
#include "platform/command/path_text.h"

#include <cstdio>

namespace pc::command {

namespace {

constexpr size_t NAME_FIELD = 8;
constexpr size_t EXTENSION_FIELD = 3;
// The largest 32-bit size, "4,294,967,295", takes 13 characters, so at least one blank always
// parts it from the name.
constexpr size_t SIZE_COLUMN_WIDTH = 14;
// The longest 8.3 name has 12 characters, or 14 in brackets, which leaves two blanks between
// cells.
constexpr size_t WIDE_CELL_WIDTH = 16;

bool is_separator(char c)
{
    return c == '\\' || c == '/';
}

// "NAME.EXT" -> "NAME" and "EXT".
void split_name(std::string_view name, std::string_view& base, std::string_view& extension)
{
    // Splits at the first dot; without one, substr(0, npos) below takes the whole name as the
    // base.
    size_t dot = name.find('.');
    base = name.substr(0, dot);
    extension = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
}

// One field of a wildcard name applied to the same field of a file name.
std::string apply_field(std::string_view pattern, std::string_view source, size_t width)
{
    std::string out;
    for (size_t i = 0; i < pattern.size() && out.size() < width; ++i) {
        char c = pattern[i];
        if (c == '*') {
            // The star copies from its own position in the source, not from the start, and ends
            // the field: "X*" on "LETTER" gives "XETTER". Pattern characters after it are ignored.
            for (size_t j = i; j < source.size() && out.size() < width; ++j)
                out += source[j];
            break;
        }
        if (c == '?') {
            if (i < source.size())
                out += source[i];
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

bool has_wildcard(std::string_view text)
{
    return text.find_first_of("*?") != std::string_view::npos;
}

std::string_view directory_part(std::string_view path)
{
    size_t cut = 0;
    // Starting after the colon keeps "D:" in the directory part even when no separator follows.
    if (path.size() >= 2 && path[1] == ':')
        cut = 2;
    for (size_t i = cut; i < path.size(); ++i) {
        if (is_separator(path[i]))
            cut = i + 1;
    }
    return path.substr(0, cut);
}

std::string_view name_part(std::string_view path)
{
    return path.substr(directory_part(path).size());
}

int drive_of(std::string_view path)
{
    if (path.size() < 2 || path[1] != ':')
        return -1;
    char c = path[0];
    if (c >= 'a' && c <= 'z')
        return c - 'a';
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    return -1;
}

bool names_directory_by_form(std::string_view path)
{
    std::string_view name = name_part(path);
    return name.empty() || name == "." || name == "..";
}

std::string apply_name_template(std::string_view name_template, std::string_view file_name)
{
    // These views point into upper_file and pattern, so both strings must stay alive and unchanged
    // until the fields are applied.
    std::string_view pattern_base, pattern_ext, base, ext;
    std::string upper_file = upper_case(file_name);
    split_name(upper_file, base, ext);
    std::string pattern = upper_case(name_template);
    split_name(pattern, pattern_base, pattern_ext);
    std::string out = apply_field(pattern_base, base, NAME_FIELD);
    std::string extension = apply_field(pattern_ext, ext, EXTENSION_FIELD);
    // The dot appears only with an extension: the template "X*" has none, so "LETTER.TXT" becomes
    // "XETTER".
    if (!extension.empty())
        out += "." + extension;
    return out;
}

std::string every_file_in(std::string_view folder)
{
    std::string pattern(folder);
    // No backslash is added after a colon, because "D:\*.*" would mean the root rather than the
    // current directory of D:. An empty folder gives plain "*.*".
    if (!pattern.empty() && !is_separator(pattern.back()) && pattern.back() != ':')
        pattern += '\\';
    return pattern + "*.*";
}

std::string right_aligned(std::string_view text, size_t width)
{
    std::string out(text);
    return out.size() >= width ? out : std::string(width - out.size(), ' ') + out;
}

std::string with_thousands(uint64_t value)
{
    std::string digits = std::to_string(value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 gets one with 6
        // left and one with 3 left. The test i > 0 keeps 123456 from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

std::string listing_date(uint16_t packed_date)
{
    char text[16];
    // Bits 0 to 4 hold the day, 5 to 8 the month and 9 to 15 the years since 1980: 0x5E24 is day
    // 4, month 1, year 1980 + 47, shown as "01-04-27".
    std::snprintf(text, sizeof text, "%02u-%02u-%02u", (packed_date >> 5) & 0x0Fu, packed_date & 0x1Fu,
                  (1980u + (packed_date >> 9)) % 100u);
    return text;
}

std::string listing_time(uint16_t packed_time)
{
    unsigned hour = packed_time >> 11;
    unsigned minute = (packed_time >> 5) & 0x3Fu;
    char text[16];
    // Hours 0 and 12 both show as 12, with 'a' and 'p' telling them apart; 17 shows as " 5" with
    // 'p'. The remainder by 60 keeps an out-of-range minute such as 63 within the clock's range,
    // as "03".
    std::snprintf(text, sizeof text, "%2u:%02u%c", hour % 12 == 0 ? 12 : hour % 12, minute % 60,
                  hour < 12 ? 'a' : 'p');
    return text;
}

std::string listing_line(std::string_view dos_name, bool directory, uint32_t size, uint16_t date, uint16_t time)
{
    std::string_view base, extension;
    if (dos_name == "." || dos_name == "..")
        base = dos_name;   // the directory itself and its parent have no extension
    else
        split_name(dos_name, base, extension);
    std::string line(base);
    // resize cuts as well as pads, so a base longer than eight characters cannot shift the columns
    // after it.
    line.resize(NAME_FIELD, ' ');
    line += ' ';
    line += extension;
    line.resize(NAME_FIELD + 1 + EXTENSION_FIELD, ' ');
    std::string middle = directory ? "   <DIR>" : with_thousands(size);
    // <DIR> is padded on the right and sizes on the left, yet both fill the same width, so the
    // dates line up.
    if (directory)
        middle.resize(SIZE_COLUMN_WIDTH, ' ');
    else if (middle.size() < SIZE_COLUMN_WIDTH)
        middle.insert(0, SIZE_COLUMN_WIDTH - middle.size(), ' ');
    line += middle;
    line += ' ';
    line += listing_date(date);
    line += ' ';
    line += listing_time(time);
    return line;
}

std::string wide_listing_cell(std::string_view dos_name, bool directory)
{
    std::string cell = directory ? "[" + std::string(dos_name) + "]" : std::string(dos_name);
    // A longer cell is left whole rather than cut, at the cost of its column's alignment.
    if (cell.size() < WIDE_CELL_WIDTH)
        cell.resize(WIDE_CELL_WIDTH, ' ');
    return cell;
}

std::string upper_case(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        // Only ASCII letters change; other bytes, such as accented letters of a code page, pass
        // through whatever the host's locale.
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

} // namespace pc::command
