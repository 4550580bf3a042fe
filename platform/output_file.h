// Files the machine's tools write for the user (screenshots, screen dumps):
// each is written whole to a fresh file of its own beside the target and
// takes the target's name only once complete, so a failed write leaves
// what was there, and nothing but a regular file is ever replaced.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace pc {

// Writes `path` with what `fill` puts into the stream (false from `fill`
// is a failure). 0 on success, else an errno value: ENOTSUP when `path`
// is something other than a regular file (a link, a pipe, a device; a
// folder gives EISDIR), which is left as it is, as is every other file.
int write_whole_file(const std::string& path, const std::function<bool(std::FILE*)>& fill);

} // namespace pc
