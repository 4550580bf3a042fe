// The host's own time in milliseconds, for what hosts pace by the wall
// clock (frames, key repeat, notices): the monotonic clock, never the PC's.
#pragma once

#include <chrono>
#include <cstdint>

namespace hosts {

inline uint64_t host_now_ms()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace hosts
