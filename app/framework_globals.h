// The globals the framework's services and views keep between runs of a
// program, put back to their first values, so that a program started
// again in the same process (a test, a benchmark, a fuzz run) finds them as
// a program does on a PC of its own.
#pragma once

namespace corvane {

void reset_framework_globals();

} // namespace corvane
