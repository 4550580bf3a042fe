// The help compiler's output: the topics of a parsed source written as a
// help file, through the help system's own writing side on a PC of its own,
// so that the file is exactly what the help window reads.
#pragma once

#include <string>
#include <vector>

#include "tools/helpc/help_source.h"

namespace helpc {

// Writes the help file to `host_path`, replacing it only once the whole
// file is written. False, with the reason in `error`, when it cannot be.
bool write_help_file(const std::vector<SourceTopic>& topics, const std::string& host_path, std::string& error);

} // namespace helpc
