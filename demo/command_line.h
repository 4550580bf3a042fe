// What each command-line argument asks for: a directory or a wildcard
// pattern opens the file dialog on it, a plain name opens a viewer on the
// file's full path.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace codemo {

struct OpenRequest {
    enum class Kind { FILE_DIALOG, FILE_VIEWER };
    Kind kind = Kind::FILE_VIEWER;
    std::string path;   // the dialog's pattern, or the viewer's full path

    bool operator==(const OpenRequest&) const = default;
};

// One argument (cut to 79 characters); `expand` makes a plain name a full
// path, which is left whole even when longer.
OpenRequest open_request_for(std::string_view argument, std::string (*expand)(std::string_view path));

// Every argument of the program's command line, first to last.
std::vector<OpenRequest> command_line_requests();

} // namespace codemo
