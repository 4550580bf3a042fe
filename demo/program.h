// codemo's program on the PC: the module start-ups of the event-and-video
// module and the graphics driver, then the one static application, run
// until the user quits.
#pragma once

namespace codemo {

// The exit code: 0 once the application has quit.
int program_main();

// For codemo started again in the same process (tests, benchmarks, fuzz
// runs): the framework's and the demo's globals back to their first
// values, an empty heap, and the event-and-video module and the graphics
// driver started as `program_main` starts them. The application is then
// the caller's to build.
void restart_program_state();

} // namespace codemo
