// The storable classes of the help system: the topic (10000) and the
// index (10001) that a help file holds.
#pragma once

namespace corvane {

void register_help_types();

} // namespace corvane
