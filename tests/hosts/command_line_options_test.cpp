// The option table behind --help and the manual page: the --help lines it
// makes, and the README's table of options listing the same options with
// the same values.
#include "hosts/common/command_line_options.h"

#include "hosts/common/launcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// "-h, --help" and "`-h`, `--help`" alike become {"-h", "--help"}.
std::vector<std::string> split_syntax(std::string text)
{
    // The README wraps options in backquotes and the option table does not, so both must lose them
    // before they can compare equal.
    std::erase(text, '`');
    // A "|" inside a Markdown table cell has to be written "\|". Each pass shortens the text by
    // one character, so the loop ends.
    for (size_t at; (at = text.find("\\|")) != std::string::npos;)
        text.replace(at, 2, "|");
    std::vector<std::string> items;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(", ", start);
        // For "-h, --help" the comma is at 2, which gives "-h", and the next item starts at 4.
        // Without a further comma the count is huge and substr cuts it to the rest of the text.
        items.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos)
            return items;
        start = comma + 2;
    }
}

TEST(CommandLineOptions, HelpPutsEachTextInItsColumnAndContinuesLongOnes)
{
    std::string help = hosts::option_list_text();
    // Descriptions start at column 32. The --date syntax already reaches that column, so two
    // spaces still part it from its text, and its second line returns to column 32.
    for (const char* lines : {
             "  --scale=N                     the window's first size, N x 640 x 480 (1 to 8)\n",
             "  --date=YYYY-MM-DD[THH:MM[:SS]]  the PC's date and time at power-on, 1980 to 2099\n"
             "                                (default: the host's; midnight on a virtual clock)\n",
             "  -h, --help                    show this text\n"
             "  -V, --version                 show the version\n",
         })
        EXPECT_NE(help.find(lines), std::string::npos) << lines;
    EXPECT_EQ(help.find("\n\n"), std::string::npos);
    EXPECT_EQ(help.back(), '\n');
}

// A program of its own says what it is; the options stay the launcher's.
TEST(CommandLineOptions, HelpOfEveryProgramSaysWhatThatProgramDoes)
{
    hosts::LaunchOptions options;
    const char* argv[] = {"/opt/bin/notes", "--help"};
    hosts::ParseOutcome help = hosts::parse_command_line(2, argv, false, options, "Notes on a desktop.\n");
    // rfind with position 0 matches at the very start or not at all, so this is a prefix test. The
    // directory of argv[0] is dropped from the usage line.
    EXPECT_EQ(help.message.rfind("Usage: notes [options] [files...]\n"
                                 "Notes on a desktop.\n"
                                 "\n"
                                 "  --host=",
                                 0),
              0u)
        << help.message;
    // Without a description argument the text is the one for the demonstration program.
    argv[0] = "codemo";
    help = hosts::parse_command_line(2, argv, false, options);
    EXPECT_EQ(help.message.rfind("Usage: codemo [options] [files...]\n"
                                 "Runs the Corvane demonstration program on an emulated PC; the files\n"
                                 "(names or wildcard patterns) are opened at start.\n"
                                 "\n"
                                 "  --host=",
                                 0),
              0u)
        << help.message;
}

TEST(CommandLineOptions, TheReadmeListsTheSameOptionsAsHelp)
{
    std::ifstream in(std::string(CORVANE_SOURCE_DIR) + "/README.md");
    ASSERT_TRUE(in) << "README.md";
    std::vector<std::string> readme;
    std::string line;
    bool in_section = false;
    while (std::getline(in, line)) {
        // Any other "## " heading ends the section, while "### " headings leave it as it is.
        if (line.rfind("## ", 0) == 0)
            in_section = line == "## Command line";
        else if (in_section && line.rfind("| `-", 0) == 0) {
            // The first cell ends at the first " |" that is not an escaped "\|".
            size_t end = line.find(" | ");
            // For "| `-h`, `--help` | text" the separator is found at 16, so the 14 characters
            // from 2 on are the cell.
            for (const std::string& item : split_syntax(line.substr(2, end - 2)))
                readme.push_back(item);
        }
    }
    std::vector<std::string> table;
    for (const hosts::CommandLineOption& option : hosts::command_line_options())
        for (const std::string& item : split_syntax(std::string(option.syntax)))
            table.push_back(item);
    // The order may differ between the two lists. Sorted vectors, unlike sets, still show an
    // option listed twice on one side.
    std::sort(readme.begin(), readme.end());
    std::sort(table.begin(), table.end());
    EXPECT_EQ(readme, table);
    // Two empty lists would also be equal, so a minimum size keeps the comparison from passing on
    // nothing.
    EXPECT_GE(table.size(), 17u);
}

} // namespace
