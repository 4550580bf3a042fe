// The About box: the program's name in a small centred dialog with an
// OK button, run modally on the desktop.
#pragma once

namespace codemo {

void about_box();

} // namespace codemo
