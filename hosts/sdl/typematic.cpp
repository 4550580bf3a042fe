/*
 * Keeps one repeating key and the time its next repeat falls due: press arms it, take_due hands
 * out repeats and moves the time on, release clears it. Callers pass in the clock, so nothing here
 * waits or reads the time.
 */
#include "hosts/sdl/typematic.h"

#include "platform/keyboard_scan_codes.h"

namespace hosts {

bool Typematic::repeats(uint16_t scan)
{
    switch (scan) {
    case pc::SCAN_LEFT_SHIFT:
    case pc::SCAN_RIGHT_SHIFT:
    case pc::SCAN_CTRL:
    case pc::SCAN_RIGHT_CTRL:
    case pc::SCAN_ALT:
    case pc::SCAN_RIGHT_ALT:
    case pc::SCAN_CAPS_LOCK:
    case pc::SCAN_NUM_LOCK:
    case pc::SCAN_SCROLL_LOCK:
    case pc::SCAN_LEFT_GUI:
    case pc::SCAN_RIGHT_GUI:
    case pc::SCAN_BREAK:
    case pc::SCAN_NONE: return false;
    default: return true;
    }
}

void Typematic::press(uint16_t scan, uint64_t now_ms)
{
    // Pressing a shift key while a letter repeats does not stop the letter.
    if (!repeats(scan))
        return;
    key_ = scan;
    next_ms_ = now_ms + TYPEMATIC_DELAY_MS;
}

void Typematic::release(uint16_t scan)
{
    // Letting go of an older key leaves the newer one repeating.
    if (scan == key_)
        key_ = 0;
}

int Typematic::take_due(uint64_t now_ms)
{
    if (key_ == 0 || now_ms < next_ms_)
        return 0;
    // The + 1 counts the repeat at next_ms_ itself: due at 1500, asked at 1700, 200 / 92 + 1 = 3,
    // next at 1776.
    uint64_t due = (now_ms - next_ms_) / TYPEMATIC_PERIOD_MS + 1;
    next_ms_ += due * TYPEMATIC_PERIOD_MS;
    // Repeats above the cap are dropped, since next_ms_ has already passed them.
    return due > uint64_t(TYPEMATIC_MAX_BURST) ? TYPEMATIC_MAX_BURST : int(due);
}

int Typematic::ms_until_next(uint64_t now_ms) const
{
    if (key_ == 0)
        return -1;
    return now_ms >= next_ms_ ? 0 : int(next_ms_ - now_ms);
}

} // namespace hosts
