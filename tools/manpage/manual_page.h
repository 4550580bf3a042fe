// codemo's manual page in the man macros of roff, written from the option
// table that --help prints, so the page and the program never disagree.
#pragma once

#include <string>
#include <string_view>

namespace manpage {

// Plain text made safe for a roff text line: backslashes and hyphens
// escaped, a leading dot or quote kept from reading as a request.
std::string roff_escape(std::string_view text);

std::string codemo_manual_page(std::string_view version);

} // namespace manpage
