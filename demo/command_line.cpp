#include "demo/command_line.h"

#include "core/runtime.h"
#include "demo/dos_paths.h"

namespace codemo {

OpenRequest open_request_for(std::string_view argument, std::string (*expand)(std::string_view path))
{
    std::string text(argument.substr(0, MAX_PATH_LENGTH));
    if (!text.empty() && text.back() == '\\')
        text += "*.*";
    if (text.find_first_of("?*") != std::string::npos)
        return {OpenRequest::Kind::FILE_DIALOG, text};
    // A full path grown past the limit is not cut into the name of some
    // other file: the viewer refuses it whole.
    return {OpenRequest::Kind::FILE_VIEWER, expand(text)};
}

std::vector<OpenRequest> command_line_requests()
{
    std::vector<OpenRequest> requests;
    int count = corvane::param_count();
    for (int i = 1; i <= count; ++i)
        requests.push_back(open_request_for(corvane::param_str(i), expand_path));
    return requests;
}

} // namespace codemo
