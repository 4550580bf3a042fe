// The options of the command line as one table: --help prints its short
// texts and the manual page is written from its long ones, so the two
// always name the same options.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace hosts {

struct CommandLineOption {
    std::string_view syntax;  // as typed: "--scale=N", "-h, --help"
    std::string_view brief;   // --help's text; lines of at most 46 columns, split by '\n'
    std::string_view manual;  // the manual page's paragraph, plain text
};

std::span<const CommandLineOption> command_line_options();

// The option lines of --help: each syntax, then its text from column 32
// (further right when the syntax is longer), continuation lines indented
// to the same column.
std::string option_list_text();

} // namespace hosts
