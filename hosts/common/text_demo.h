// The platform's own demonstration program: a small text-mode program that
// shows the keys it reads, the mouse and the clock, straight through the
// BIOS, the mouse driver and the text buffer. Esc ends it with exit code 0.
#pragma once

namespace hosts {

int text_demo_main();

} // namespace hosts
