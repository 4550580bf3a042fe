/*
 * Turns a whole key press into make and break calls, with held_ remembering which shift keys are
 * still down between calls. press empties it through release_shifts before adding its own, so
 * three slots are enough.
 */
#include "hosts/terminal/key_press_feed.h"

#include "platform/keyboard.h"
#include "platform/keyboard_scan_codes.h"

namespace hosts {

void KeyPressFeed::press(pc::Keyboard& keyboard, const KeyPress& key)
{
    release_shifts(keyboard);
    if (key.mods & KEYMOD_CTRL)
        held_[held_count_++] = pc::SCAN_CTRL;
    if (key.mods & KEYMOD_ALT)
        held_[held_count_++] = pc::SCAN_ALT;
    if (key.mods & KEYMOD_SHIFT)
        held_[held_count_++] = pc::SCAN_LEFT_SHIFT;
    for (int i = 0; i < held_count_; ++i)
        keyboard.host_key(held_[i], true);
    keyboard.host_key(key.scan, true);
    keyboard.host_key(key.scan, false);
}

bool KeyPressFeed::release_shifts(pc::Keyboard& keyboard)
{
    if (held_count_ == 0)
        return false;
    // Reverse order: the last shift key down is the first up.
    for (int i = held_count_ - 1; i >= 0; --i)
        keyboard.host_key(held_[i], false);
    held_count_ = 0;
    return true;
}

} // namespace hosts
