// The keyboard's own repeat, as a PC keyboard does it: the key pressed last
// repeats its make code after a delay, at a steady rate, until it is let go.
// Times are the host's milliseconds; the window system's repeat is ignored.
#pragma once

#include <cstdint>

namespace hosts {

// The keyboard's power-on setting: 500 ms, then 10.9 characters a second.
inline constexpr uint64_t TYPEMATIC_DELAY_MS = 500;
inline constexpr uint64_t TYPEMATIC_PERIOD_MS = 92;
// A host that falls behind catches up with at most this many repeats.
inline constexpr int TYPEMATIC_MAX_BURST = 4;

class Typematic {
public:
    void press(uint16_t scan, uint64_t now_ms);
    void release(uint16_t scan);
    void release_all() { key_ = 0; }

    // How many repeats of `key()` are due by `now_ms`; they count as sent.
    int take_due(uint64_t now_ms);
    uint16_t key() const { return key_; }
    // Milliseconds until the next repeat, or -1 when no key repeats.
    int ms_until_next(uint64_t now_ms) const;

    // Shift keys and lock keys do nothing when repeated, so they do not.
    static bool repeats(uint16_t scan);

private:
    uint16_t key_ = 0;
    uint64_t next_ms_ = 0;
};

} // namespace hosts
