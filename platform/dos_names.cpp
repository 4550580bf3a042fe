/*
 * Turns host file names and times into the forms a DOS directory holds, and parses what a program
 * typed back into them. A listing goes through assign_short_names, which keeps names that fit and
 * numbers the rest. Program input goes through canonical_component for one exact name, or through
 * search_template and template_matches for wildcards, where both sides become 11 space-padded
 * characters compared position by position. Times pass through DateTime in both directions.
 * Nothing is kept between calls, so a name's alias depends only on the set of names passed in with
 * it.
 */
#include "platform/dos_names.h"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace pc {

namespace {

constexpr std::string_view DOS_NAME_PUNCTUATION = "!#$%&'()-@^_`{}~";
constexpr int DOS_FIRST_YEAR = 1980;
constexpr int DOS_LAST_YEAR = 2107;

// A host name part reduced to the characters DOS accepts: spaces and dots
// vanish, each other forbidden character (a whole UTF-8 sequence counts
// as one) becomes an underscore.
std::string clean_part(std::string_view part, size_t limit)
{
    // The limit counts characters produced, not bytes read, so dropped spaces and long UTF-8
    // sequences do not use up room.
    std::string out;
    for (size_t i = 0; i < part.size() && out.size() < limit; ++i) {
        auto c = static_cast<unsigned char>(part[i]);
        if (c == ' ' || c == '.')
            continue;
        if (c >= 0x80) {
            // Continuation bytes have the form 10xxxxxx; skipping them here makes a two-byte
            // letter give one underscore instead of two.
            while (i + 1 < part.size() && (static_cast<unsigned char>(part[i + 1]) & 0xC0) == 0x80)
                ++i;
            out += '_';
        } else {
            out += is_dos_name_char(static_cast<char>(c)) ? dos_upper(static_cast<char>(c)) : '_';
        }
    }
    return out;
}

// The DOS name in the fixed 11-character form of a directory entry.
std::string entry_form(std::string_view dos_name)
{
    std::string form(DOS_PATTERN_LENGTH, ' ');
    // The two directory links are copied whole, because splitting them at the dot would leave an
    // empty name field.
    if (dos_name == "." || dos_name == "..") {
        std::copy(dos_name.begin(), dos_name.end(), form.begin());
        return form;
    }
    size_t dot = dos_name.find('.');
    std::string_view name = dos_name.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? std::string_view{} : dos_name.substr(dot + 1);
    std::copy_n(name.begin(), std::min(name.size(), DOS_NAME_LENGTH), form.begin());
    std::copy_n(ext.begin(), std::min(ext.size(), DOS_EXTENSION_LENGTH), form.begin() + DOS_NAME_LENGTH);
    return form;
}

// Fills one field of a search template; a star fills the rest with '?'.
void template_field(std::string_view part, std::string& out, size_t start, size_t width)
{
    for (size_t i = 0, at = start; i < part.size() && at < start + width; ++i) {
        if (part[i] == '*') {
            std::fill(out.begin() + static_cast<long>(at), out.begin() + static_cast<long>(start + width), '?');
            return;
        }
        out[at++] = dos_upper(part[i]);
    }
}

} // namespace

bool is_dos_name_char(char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    return c != 0 && DOS_NAME_PUNCTUATION.find(c) != std::string_view::npos;
}

// An empty result means the name needs an alias. That includes a name starting with a dot, and one
// ending with a dot, since the 8.3 form cannot show either.
std::string fitting_short_name(std::string_view host_name)
{
    size_t dot = host_name.find('.');
    std::string_view name = host_name.substr(0, dot);
    std::string_view ext;
    if (dot != std::string_view::npos) {
        ext = host_name.substr(dot + 1);
        if (ext.empty() || ext.size() > DOS_EXTENSION_LENGTH)
            return {};
    }
    if (name.empty() || name.size() > DOS_NAME_LENGTH)
        return {};
    std::string out;
    for (char c : host_name) {
        if (c != '.' && !is_dos_name_char(c))
            return {};
        out += dos_upper(c);
    }
    // The extension was measured from the first dot, so "A.B.C" gets this far with "B.C" as a
    // three-character extension; the count turns it away.
    if (std::count(out.begin(), out.end(), '.') > 1)
        return {};
    return out;
}

// For "My Document.text" the number 1 gives MYDOCU~1.TEX and 12 gives MYDOC~12.TEX. The last dot
// marks the extension, and leading dots go first so that ".profile" becomes PROFIL~1 and not a
// bare extension.
std::string short_alias(std::string_view host_name, int n)
{
    std::string_view s = host_name;
    while (!s.empty() && s.front() == '.')
        s.remove_prefix(1);
    size_t dot = s.rfind('.');
    std::string base = clean_part(s.substr(0, dot), DOS_NAME_LENGTH);
    std::string ext = dot == std::string_view::npos ? std::string{} : clean_part(s.substr(dot + 1), DOS_EXTENSION_LENGTH);
    if (base.empty())
        base = "_";
    std::string tail = "~" + std::to_string(n);
    // The base gives way to the number so that both fit in eight characters, but it keeps at least
    // one character of its own.
    base.resize(std::min(base.size(), DOS_NAME_LENGTH - std::min(tail.size(), DOS_NAME_LENGTH - 1)));
    std::string alias = base + tail;
    if (!ext.empty())
        alias += "." + ext;
    return alias;
}

std::vector<std::string> assign_short_names(const std::vector<std::string>& host_names,
                                            const std::unordered_set<std::string>& given)
{
    std::vector<size_t> order(host_names.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Plain byte order puts capitals first: of "README" and "readme", the former keeps README and
    // the latter becomes README~1. Sorting indexes leaves the results in the caller's order.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return host_names[a] < host_names[b]; });

    std::vector<std::string> result(host_names.size());
    std::unordered_set<std::string> taken = given;
    std::vector<size_t> pending;
    // Names that fit claim their own form first, so an alias never takes
    // the place of a real name.
    for (size_t index : order) {
        std::string fit = fitting_short_name(host_names[index]);
        if (!fit.empty() && taken.insert(fit).second)
            result[index] = fit;
        else
            pending.push_back(index);
    }
    // Numbering resumes per basis, so a directory full of similar long
    // names costs one probe per name rather than one per earlier alias.
    std::unordered_map<std::string, int> next_number;
    for (size_t index : pending) {
        const std::string& name = host_names[index];
        // The alias for number 1 serves as the key, so names that shorten to the same base and
        // extension share one counter. The reference stays valid while the loop below advances it.
        int& n = next_number.try_emplace(short_alias(name, 1), 1).first->second;
        for (;; ++n) {
            std::string alias = short_alias(name, n);
            // The set is still checked because different keys can meet once longer numbers shorten
            // their bases, and a real name may already look like an alias.
            if (taken.insert(alias).second) {
                result[index] = alias;
                break;
            }
        }
    }
    return result;
}

// The whole text is checked even past the cut, so a forbidden character in the ninth place still
// refuses the name. "." and ".." are refused too, and `out` is left alone on failure.
// "readme.text" gives README.TEX, and "NAME." gives NAME.
bool canonical_component(std::string_view text, bool allow_wildcards, std::string& out)
{
    std::string name;
    std::string ext;
    bool in_ext = false;
    for (char c : text) {
        if (c == '.') {
            if (in_ext)
                return false;
            in_ext = true;
            continue;
        }
        bool wild = c == '*' || c == '?';
        if (wild ? !allow_wildcards : !is_dos_name_char(c))
            return false;
        std::string& part = in_ext ? ext : name;
        if (part.size() < (in_ext ? DOS_EXTENSION_LENGTH : DOS_NAME_LENGTH))
            part += dos_upper(c);
    }
    if (name.empty())
        return false;
    out = ext.empty() ? name : name + "." + ext;
    return true;
}

// Without a dot the extension field stays blank, so "*" matches only names that have no extension,
// while "*.*" matches those with one as well.
std::string search_template(std::string_view pattern)
{
    std::string out(DOS_PATTERN_LENGTH, ' ');
    size_t dot = pattern.find('.');
    template_field(pattern.substr(0, dot), out, 0, DOS_NAME_LENGTH);
    if (dot != std::string_view::npos)
        template_field(pattern.substr(dot + 1), out, DOS_NAME_LENGTH, DOS_EXTENSION_LENGTH);
    return out;
}

bool template_matches(std::string_view search_template, std::string_view dos_name)
{
    std::string form = entry_form(dos_name);
    for (size_t i = 0; i < DOS_PATTERN_LENGTH && i < search_template.size(); ++i) {
        // A question mark also matches the padding, so "A?.TXT" finds A.TXT.
        if (search_template[i] != '?' && search_template[i] != form[i])
            return false;
    }
    return true;
}

PackedTime pack_dos_time(std::time_t when)
{
    std::tm tm{};
    if (!localtime_r(&when, &tm))
        return {};
    DateTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    return pack_dos_time(t);
}

PackedTime pack_dos_time(const DateTime& t)
{
    if (t.year < DOS_FIRST_YEAR)
        return {};
    if (t.year > DOS_LAST_YEAR) {
        // 31 December 2107, 23:59:58: the last moment DOS can write down.
        return PackedTime{static_cast<uint16_t>((23 << 11) | (59 << 5) | 29),
                          static_cast<uint16_t>(((DOS_LAST_YEAR - DOS_FIRST_YEAR) << 9) | (12 << 5) | 31)};
    }
    PackedTime packed;
    // Seconds are stored halved, so odd ones round down, and a leap second counts as 59. 14:30:45
    // packs to 0x73D6.
    packed.time = static_cast<uint16_t>((t.hour << 11) | (t.minute << 5) | (std::min(t.second, 59) / 2));
    packed.date = static_cast<uint16_t>(((t.year - DOS_FIRST_YEAR) << 9) | (t.month << 5) | t.day);
    return packed;
}

std::time_t unpack_dos_time(PackedTime packed)
{
    DateTime t;
    t.year = (packed.date >> 9) + DOS_FIRST_YEAR;
    // A zero month or day, which the packed form can hold, is raised to 1; otherwise mktime would
    // roll it back into the previous year or month.
    t.month = std::max((packed.date >> 5) & 0x0F, 1);
    t.day = std::max(packed.date & 0x1F, 1);
    t.hour = packed.time >> 11;
    t.minute = (packed.time >> 5) & 0x3F;
    t.second = (packed.time & 0x1F) * 2;
    return host_time_of(t);
}

std::time_t host_time_of(const DateTime& t)
{
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    tm.tm_isdst = -1;   // whichever the local rules say for that day
    // mktime carries out-of-range fields over into the next unit, and returns -1 for a time it
    // cannot represent.
    return std::mktime(&tm);
}

} // namespace pc
