/*
 * Checks how host file names become DOS 8.3 names, how search patterns match them and how file
 * times are packed. The functions are called directly, without a machine or any files. Three
 * treatments of a name are told apart: a fitting name is only upper-cased, a whole listing gets
 * unique numbered aliases, and a component typed by a program is cut to 8.3.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/dos_names.h"

namespace {

TEST(DosNames, FittingNamesAreUpperCasedAndOthersRefused)
{
    // An empty `dos` means the name does not fit and would need an alias.
    struct Case {
        const char* host;
        const char* dos;
    } cases[] = {
        {"readme.txt", "README.TXT"}, {"A", "A"},           {"12345678.123", "12345678.123"},
        {"x-1_$.c", "X-1_$.C"},       {"123456789", ""},    {"name.text", ""},
        {"a.b.c", ""},                {"trail.", ""},        {".hidden", ""},
        {"sp ace", ""},               {"plus+.c", ""},       {"caf\xC3\xA9", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pc::fitting_short_name(c.host), c.dos) << c.host;
}

TEST(DosNames, AliasesReplaceForbiddenCharactersAndKeepUniqueness)
{
    std::vector<std::string> host = {
        "Long File Name.text",   // spaces vanish, extension cut to three
        "longfilename.txt",      // same basis: the next number
        "LONGFI~1.TEX",          // a real 8.3 name claims its form first
        "a+b[c].md",             // forbidden characters become underscores
        "caf\xC3\xA9.txt",       // a UTF-8 sequence is one underscore
        ".profile",              // leading dots are dropped
        "README.TXT",
        "readme.txt",            // differs only in case: aliased
    };
    std::vector<std::string> dos = pc::assign_short_names(host);
    // LONGFI~1.TEX is claimed by the real name further down, so this alias moves on to ~2.
    EXPECT_EQ(dos[0], "LONGFI~2.TEX");
    // Uniqueness covers the whole name: with .TXT instead of .TEX, ~1 is still free.
    EXPECT_EQ(dos[1], "LONGFI~1.TXT");
    EXPECT_EQ(dos[2], "LONGFI~1.TEX");
    EXPECT_EQ(dos[3], "A_B_C_~1.MD");
    EXPECT_EQ(dos[4], "CAF_~1.TXT");
    EXPECT_EQ(dos[5], "PROFIL~1");
    EXPECT_EQ(dos[6], "README.TXT");
    EXPECT_EQ(dos[7], "README~1.TXT");
}

TEST(DosNames, AliasesDoNotDependOnListingOrder)
{
    std::vector<std::string> host = {"zebra stripes.txt", "zebra stripes 2.txt", "Zebra.Stripes.txt", "zeb.txt"};
    std::vector<std::string> first = pc::assign_short_names(host);
    std::vector<std::string> reversed_host(host.rbegin(), host.rend());
    std::vector<std::string> second = pc::assign_short_names(reversed_host);
    // Results stand at the index of their host name, so the second list is turned round before
    // comparing.
    std::reverse(second.begin(), second.end());
    EXPECT_EQ(first, second);
    std::vector<std::string> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "aliases are unique";
}

TEST(DosNames, ManyCollisionsShortenTheBasis)
{
    std::vector<std::string> host;
    for (int i = 0; i < 12; ++i)
        host.push_back("document number " + std::to_string(100 + i) + ".txt");
    std::vector<std::string> dos = pc::assign_short_names(host);
    EXPECT_EQ(dos[0], "DOCUME~1.TXT");
    // The tenth alias needs three characters for ~10, so the basis drops from six letters to five
    // to stay within eight.
    EXPECT_EQ(dos[9], "DOCUM~10.TXT");
    EXPECT_EQ(dos[11], "DOCUM~12.TXT");
}

TEST(DosNames, ComponentsTakeDosCanonicalForm)
{
    std::string out;
    // The flag says whether wildcards are allowed: the same kind of pattern passes with true and
    // is refused with false. Overlong parts are cut here, where fitting_short_name would refuse
    // them.
    ASSERT_TRUE(pc::canonical_component("verylongname.text", false, out));
    EXPECT_EQ(out, "VERYLONG.TEX");
    ASSERT_TRUE(pc::canonical_component("readme.", false, out));
    EXPECT_EQ(out, "README");
    ASSERT_TRUE(pc::canonical_component("*.p?s", true, out));
    EXPECT_EQ(out, "*.P?S");
    EXPECT_FALSE(pc::canonical_component("*.txt", false, out));
    EXPECT_FALSE(pc::canonical_component("a.b.c", false, out));
    EXPECT_FALSE(pc::canonical_component(".txt", false, out));
    EXPECT_FALSE(pc::canonical_component("a|b", false, out));
}

TEST(DosNames, WildcardsMatchWithinNameAndExtension)
{
    // A '?' also matches the absence of a character at the end of a part, so A?.C finds A.C. A
    // lone * stands for an empty extension, and a ninth '?' does no harm.
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "README.TXT", true},  {"*.*", "README", true},      {"*.*", "..", true},
        {"*", "README", true},        {"*", "README.TXT", false},   {"*.TXT", "A.TXT", true},
        {"*.TXT", "A.TX", false},     {"A?.C", "A.C", true},        {"A?.C", "AB.C", true},
        {"A?.C", "ABC.C", false},     {"R*E.TXT", "README.TXT", true}, {"?????????", "ABCDEFGH", true},
        {"B.*", "B", true},           {"*.?", "X.C", true},          {"*.?", "X.CC", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pc::template_matches(pc::search_template(c.pattern), c.name), c.match)
            << c.pattern << " vs " << c.name;
    }
}

TEST(DosNames, PackedTimeClampsToTheDosYears)
{
    std::tm tm{};
    tm.tm_year = 91;
    // Months count from 0 in std::tm, so 1 is February and packs as 2.
    tm.tm_mon = 1;
    tm.tm_mday = 3;
    tm.tm_hour = 0;
    tm.tm_min = 5;
    tm.tm_sec = 31;
    // Lets mktime work out whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    pc::PackedTime packed = pc::pack_dos_time(std::mktime(&tm));
    EXPECT_EQ(packed.date, ((1991 - 1980) << 9) | (2 << 5) | 3);
    // Seconds are stored in units of two: 31 becomes 15, which unpacks to 30. The round trip below
    // therefore compares packed times, not the original one.
    EXPECT_EQ(packed.time, (0 << 11) | (5 << 5) | 15);
    EXPECT_EQ(pc::pack_dos_time(pc::unpack_dos_time(packed)).time, packed.time);

    pc::PackedTime early = pc::pack_dos_time(0);   // 1970
    EXPECT_EQ(early.date, (0 << 9) | (1 << 5) | 1);
    EXPECT_EQ(early.time, 0);
    pc::PackedTime late = pc::pack_dos_time(std::time_t{5000000000LL});   // 2128
    // The year has seven bits, so 1980 + 127 = 2107 is the last that fits; later times become its
    // last day.
    EXPECT_EQ(late.date >> 9, 2107 - 1980);
    EXPECT_EQ(late.date & 0x1FF, (12 << 5) | 31);
}

} // namespace
