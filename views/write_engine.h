// The write engine's view of the screen: the host address of the screen
// buffer, which the application takes as its cache and the writer
// recognises by identity when a row piece reaches it.
#pragma once

namespace corvane {

// The screen buffer of the video part (`screen_buffer`) as a cache pointer.
// In graphics modes the address only identifies the screen; cells then go
// to the screen hook and nothing readable is stored there.
void* screen_image();

} // namespace corvane
