// Notes: a small program on Corvane. A menu bar, a status line, a dialog
// that asks for a note's text and colour, and a window on the desktop for
// every note.
#pragma once

namespace notes {

// The program on the PC: the screen driver's start-up, then the
// application until the user leaves it. Answers the exit code.
int program_main();

} // namespace notes
