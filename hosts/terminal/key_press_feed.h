// Whole key presses, as a terminal reports them, handed to the PC's keyboard
// as key transitions. The shift keys of a press stay down until the program
// has polled for input again, so a program that reads the key and then the
// BIOS shift flags (Shift with an arrow resizing a window) finds them set.
#pragma once

#include <cstdint>

#include "hosts/terminal/key_press.h"

namespace pc {
class Keyboard;
}

namespace hosts {

class KeyPressFeed {
public:
    // The shift keys of the press before come up first, then this press's
    // go down, and the key goes down and up.
    void press(pc::Keyboard& keyboard, const KeyPress& key);

    // The program has polled since the last press: its shift keys come up.
    // True when there were any, so the program has that to take in.
    bool release_shifts(pc::Keyboard& keyboard);

    bool holds_shifts() const { return held_count_ > 0; }

private:
    uint16_t held_[3] = {0, 0, 0};
    int held_count_ = 0;
};

} // namespace hosts
