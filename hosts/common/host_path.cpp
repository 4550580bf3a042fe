/*
 * Resolves paths through the file system without throwing, falling back to the best form known so
 * far, and finds the reason a write failed by looking at the path afterwards.
 */
#include "hosts/common/host_path.h"

#include <cstring>
#include <filesystem>
#include <system_error>

namespace hosts {

namespace fs = std::filesystem;

std::string resolved_path(const std::string& path)
{
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    if (ec)
        return path;
    fs::path resolved = fs::weakly_canonical(absolute, ec);
    return ec ? absolute.string() : resolved.string();
}

std::string resolved_output_path(const std::string& path)
{
    fs::path given(path);
    // "out/" names no file, so all of it is resolved as a folder.
    if (!given.has_filename())
        return resolved_path(path);
    fs::path folder = given.parent_path();
    return (fs::path(resolved_path(folder.empty() ? "." : folder.string())) / given.filename()).string();
}

// The caller passes errno in because the file system calls here may change it.
std::string write_failure_reason(const std::string& path, int saved_errno)
{
    std::error_code ec;
    fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) {
        if (!fs::exists(folder, ec))
            return "the folder " + folder.string() + " does not exist";
        if (!fs::is_directory(folder, ec))
            return folder.string() + " is not a folder";
    }
    // The status of the link itself, not of its target, so a link that leads nowhere is still
    // reported as a link.
    fs::file_status status = fs::symlink_status(path, ec);
    if (fs::is_symlink(status))
        return "it is a link, which is never written through";
    if (fs::is_directory(status))
        return "it is a folder";
    if (fs::exists(status) && !fs::is_regular_file(status))
        return "it is not a regular file";
    return saved_errno != 0 ? std::strerror(saved_errno) : "the file could not be written";
}

} // namespace hosts
