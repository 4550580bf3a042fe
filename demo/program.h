// codemo's program on the PC: the module start-ups of the event-and-video
// module and the graphics driver, then the one static application, run
// until the user quits.
#pragma once

namespace codemo {

// The exit code: 0 once the application has quit.
int program_main();

} // namespace codemo
