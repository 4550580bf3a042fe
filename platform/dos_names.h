// DOS file names: the 8.3 form, the short aliases given to host names that
// do not fit it, wildcard patterns, and the packed date and time of
// directory entries. Pure functions, so tests can call them alone.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/config.h"

namespace pc {

inline constexpr size_t DOS_NAME_LENGTH = 8;
inline constexpr size_t DOS_EXTENSION_LENGTH = 3;
inline constexpr size_t DOS_PATTERN_LENGTH = DOS_NAME_LENGTH + DOS_EXTENSION_LENGTH;

// A character DOS allows in a file name (wildcards and the dot excluded).
bool is_dos_name_char(char c);

// DOS folds only the ASCII letters to upper case.
constexpr char dos_upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The upper-case 8.3 form of a host name that fits it, or an empty string.
std::string fitting_short_name(std::string_view host_name);

// The alias NAME~N.EXT built from a host name for the number n (n >= 1).
std::string short_alias(std::string_view host_name, int n);

// The DOS names of every entry of one directory, in the order given. Names
// that fit 8.3 keep their upper-case form; the others, and a name that
// differs from an earlier one only in case, get the first free alias.
// Entries are settled in sorted order of their host names, so the result
// does not depend on the order a listing comes in. Names in `taken` are
// already given to other entries of the directory and are never given again.
std::vector<std::string> assign_short_names(const std::vector<std::string>& host_names,
                                            const std::unordered_set<std::string>& taken = {});

// One component of a path as a program wrote it, in DOS's canonical form:
// upper case, the name cut to 8 characters and the extension to 3. Returns
// false for a name DOS refuses (a forbidden character, a second dot, an
// empty name, or a wildcard where `allow_wildcards` is false).
bool canonical_component(std::string_view text, bool allow_wildcards, std::string& out);

// The 11-character template of a search pattern ("*.*" -> "???????????").
std::string search_template(std::string_view pattern);
bool template_matches(std::string_view search_template, std::string_view dos_name);

// Packed directory time (bits 11-15 hour, 5-10 minute, 0-4 seconds / 2)
// and date (bits 9-15 year - 1980, 5-8 month, 0-4 day), in local time,
// clamped to the years DOS can hold.
struct PackedTime {
    uint16_t time = 0;
    uint16_t date = 0x21;  // 1 January 1980
};
PackedTime pack_dos_time(std::time_t when);
PackedTime pack_dos_time(const DateTime& t);
std::time_t unpack_dos_time(PackedTime packed);

// A moment of the local calendar as a host time, whole seconds (hundredths
// are the caller's to add).
std::time_t host_time_of(const DateTime& t);

} // namespace pc
