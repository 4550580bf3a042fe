// codemo's manual page: text made safe for roff, and a page whose every
// line starting with a dot is one of the few requests it means to use.
#include "tools/manpage/manual_page.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

namespace {

// A dot or an apostrophe is a request to roff only at the start of a line, so it gets the
// zero-width \& there and stays as it is elsewhere. Hyphens become \- and each backslash becomes
// \e.
TEST(ManualPage, RoffEscapeKeepsTextFromReadingAsRequestsOrEscapes)
{
    struct Case {
        const char* text;
        const char* roff;
    };
    for (const Case& c : {
             Case{"--host=sdl", "\\-\\-host=sdl"},
             Case{".DSK files", "\\&.DSK files"},
             Case{"'quoted", "\\&'quoted"},
             Case{"C:\\TOOLS\\", "C:\\eTOOLS\\e"},
             Case{"mid.dle 'x'", "mid.dle 'x'"},
             Case{"", ""},
         })
        EXPECT_EQ(manpage::roff_escape(c.text), c.roff) << c.text;
}

TEST(ManualPage, EachOptionIsATaggedParagraphAndNoTextLineIsARequest)
{
    std::string page = manpage::codemo_manual_page("1.2.3");
    // The version handed in appears in the page's title line, which must be the very first line.
    EXPECT_EQ(page.rfind(".TH CODEMO 1 \"\" \"Corvane 1.2.3\" \"User Commands\"\n", 0), 0u);
    EXPECT_NE(page.find(".TP\n.B \\-\\-scale=N\nThe window opens at N times 640 x 480"), std::string::npos);
    EXPECT_NE(page.find(".TP\n.B \\-h, \\-\\-help\nPrints the list of options and stops.\n"), std::string::npos);
    EXPECT_NE(page.find(".SH EXIT STATUS\n.TP\n.B 0\n"), std::string::npos);

    const std::set<std::string> requests = {".TH", ".SH", ".TP", ".B", ".PP", ".nh"};
    std::istringstream lines(page);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && (line[0] == '.' || line[0] == '\'')) {
            // For a request without arguments, such as ".TP", find returns npos and substr yields
            // the whole line.
            EXPECT_TRUE(requests.count(line.substr(0, line.find(' ')))) << line;
        }
        // The literal stands for two backslashes. As escaped text writes each one as \e, even a
        // doubled backslash becomes \e\e, and two side by side point to text that was not escaped.
        EXPECT_EQ(line.find("\\\\"), std::string::npos) << line;
    }
}

} // namespace
