// The framework on the emulated PC's text screen, as the tests of every layer
// above the views start it: the heap and memory reserve, the view, event and
// system-handler globals reset, mode 3 (80 x 25) with direct stores into
// 0xB8000 cleared to blanks, and the event manager on the keyboard and mouse.
#pragma once

namespace support {

void start_framework_on_text_screen();

} // namespace support
