// The 8.3 names: the short form of a host name, the aliases a folder's
// names get, a program's path components and search patterns. The input is
// a list of host names separated by zero bytes. Every name handed out is a
// name DOS can write, no two are the same, they do not depend on the order
// of the listing, and a name already taken is never given again.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "platform/dos_names.h"

namespace {

constexpr size_t MAX_NAMES = 64;

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::abort();
}

// A name as DOS writes it: NAME or NAME.EXT in upper case, at most 8 and 3.
bool is_dos_form(const std::string& name)
{
    std::string canonical;
    if (name.empty() || !pc::canonical_component(name, false, canonical) || canonical != name)
        return false;
    size_t dot = name.find('.');
    if (dot == std::string::npos)
        return name.size() <= pc::DOS_NAME_LENGTH;
    return dot >= 1 && dot <= pc::DOS_NAME_LENGTH && name.size() - dot - 1 <= pc::DOS_EXTENSION_LENGTH &&
           name.find('.', dot + 1) == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> names = fuzz::split_at_zeros(data, size, MAX_NAMES);

    for (const std::string& name : names) {
        std::string fitting = pc::fitting_short_name(name);
        if (!fitting.empty() && !is_dos_form(fitting))
            fail("the short form of \"" + name + "\" is \"" + fitting + "\"");
        for (int n : {1, 9, 10, 99999, 1000000})
            pc::short_alias(name, n);
        for (bool wild : {false, true}) {
            std::string canonical;
            if (pc::canonical_component(name, wild, canonical)) {
                std::string again;
                if (!pc::canonical_component(canonical, wild, again) || again != canonical)
                    fail("\"" + name + "\" is \"" + canonical + "\", which is \"" + again + "\"");
                if (!wild && !pc::template_matches(pc::search_template(canonical), canonical))
                    fail("\"" + canonical + "\" does not match its own pattern");
            }
        }
        std::string tmpl = pc::search_template(name);
        if (tmpl.size() != pc::DOS_PATTERN_LENGTH)
            fail("the pattern \"" + name + "\" has a template of " + std::to_string(tmpl.size()) + " characters");
    }

    // The names of one folder: host names are unique there.
    std::vector<std::string> folder = names;
    std::sort(folder.begin(), folder.end());
    folder.erase(std::unique(folder.begin(), folder.end()), folder.end());
    folder.erase(std::remove(folder.begin(), folder.end(), std::string()), folder.end());
    std::unordered_set<std::string> taken;
    if (!folder.empty() && folder.size() % 2 == 0)
        taken.insert(pc::short_alias(folder.front(), 1));
    std::vector<std::string> given = pc::assign_short_names(folder, taken);
    if (given.size() != folder.size())
        fail("a folder of " + std::to_string(folder.size()) + " names got " + std::to_string(given.size()));
    std::unordered_set<std::string> seen;
    for (size_t i = 0; i < given.size(); ++i) {
        if (given[i].empty())
            continue;   // a name DOS cannot show at all
        if (!is_dos_form(given[i]))
            fail("\"" + folder[i] + "\" was given \"" + given[i] + "\"");
        if (!seen.insert(given[i]).second)
            fail("\"" + given[i] + "\" was given twice");
        if (taken.count(given[i]))
            fail("\"" + given[i] + "\" was taken already");
    }
    std::vector<std::string> reversed(folder.rbegin(), folder.rend());
    std::vector<std::string> given_reversed = pc::assign_short_names(reversed, taken);
    for (size_t i = 0; i < folder.size(); ++i) {
        if (given_reversed[folder.size() - 1 - i] != given[i])
            fail("\"" + folder[i] + "\" is named by the order of the listing");
    }
    return 0;
}
