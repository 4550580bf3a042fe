// Paths of the host's file system as the user gave them: made absolute,
// with ".." resolved by the file system itself, and the reason in words
// when a file cannot be written.
#pragma once

#include <string>

namespace hosts {

// `path` against the working directory, links followed where they exist,
// so that "L/../x" is beside the folder L points to, as the shell's own
// commands take it. Unchanged when the working directory is unknown.
std::string resolved_path(const std::string& path);

// The same for a file to be written: its folder resolved, its own name
// kept, so a link in its place is seen as a link and not written through.
std::string resolved_output_path(const std::string& path);

// Why `path` could not be written, for a message: its folder is missing or
// not a folder, it is a folder, a link or another thing than a regular file
// itself, or what `saved_errno` says.
std::string write_failure_reason(const std::string& path, int saved_errno);

} // namespace hosts
