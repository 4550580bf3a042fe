// Text work of the command interpreter that needs no DOS: paths split
// into directory and name, wildcard names applied to a file name as COPY
// and REN do, and the numbers, dates and times of a directory listing.
// Pure functions, so tests can call them alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pc::command {

bool has_wildcard(std::string_view text);

// "C:\DIR\*.TXT" -> "C:\DIR\" and "*.TXT"; "D:NAME" -> "D:" and "NAME";
// "NAME" -> "" and "NAME". The directory keeps its last separator, so the
// two joined give the path back.
std::string_view directory_part(std::string_view path);
std::string_view name_part(std::string_view path);

// The drive a path names (0 = A:), or -1 when it names none.
int drive_of(std::string_view path);

// A path ends in a directory when it is a drive alone, ends in a
// separator, or ends in "." or "..".
bool names_directory_by_form(std::string_view path);

// The name a wildcard name gives a file: "*.BAK" on "LETTER.TXT" gives
// "LETTER.BAK", "?X*.*" on "ABC.D" gives "AXC.D". Upper case, 8.3.
std::string apply_name_template(std::string_view name_template, std::string_view file_name);

// The pattern of every file in a folder: "D:" -> "D:*.*", "SUB" -> "SUB\*.*".
std::string every_file_in(std::string_view folder);

// Text padded on the left to `width`.
std::string right_aligned(std::string_view text, size_t width);

// 1234567 -> "1,234,567".
std::string with_thousands(uint64_t value);

// DOS's packed date and time: "01-04-27" and " 5:34a".
std::string listing_date(uint16_t packed_date);
std::string listing_time(uint16_t packed_time);

// A file's line of a directory listing: name, extension, size (or <DIR>),
// date and time in fixed columns; the wide form "NAME.EXT" or "[NAME]".
std::string listing_line(std::string_view dos_name, bool directory, uint32_t size, uint16_t date, uint16_t time);
std::string wide_listing_cell(std::string_view dos_name, bool directory);

std::string upper_case(std::string_view text);

} // namespace pc::command
