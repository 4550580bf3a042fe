// Where a key sits, as the window system reports it (an SDL scancode, which
// is the USB HID usage of the key), turned into the set 1 make code of the
// key in that place on a US PC keyboard, keypad included.
#pragma once

#include <cstdint>

namespace hosts {

// 0 for keys a PC keyboard does not have. Pause sends a sequence of its
// own that the keyboard cannot pass on, except with Ctrl held, when it is
// Break (E0 46).
uint16_t pc_scan_code(int sdl_scancode, bool ctrl_held = false);

} // namespace hosts
