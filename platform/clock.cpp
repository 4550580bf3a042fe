#include "platform/clock.h"

namespace pc {

Clock::Clock(ClockKind kind) : kind_(kind), start_(std::chrono::steady_clock::now()) {}

uint64_t Clock::cycles() const
{
    if (kind_ == ClockKind::VIRTUAL)
        return virtual_cycles_;
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start_).count();
    // Whole seconds and the rest apart, so the product never overflows.
    auto total = static_cast<uint64_t>(ns);
    return (total / 1000000000u) * PIT_HZ + (total % 1000000000u) * PIT_HZ / 1000000000u;
}

} // namespace pc
