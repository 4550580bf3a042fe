// The machine's time base, counted in cycles of the timer chip's 1193182 Hz
// input. A real clock follows the host's monotonic clock; a virtual clock
// only moves when a test or a script moves it. The calendar clock that DOS
// and the BIOS read is the power-on moment plus the time this base has run.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "platform/config.h"

namespace pc {

inline constexpr uint64_t PIT_HZ = 1193182;
inline constexpr uint64_t PIT_CYCLES_PER_TICK = 65536;  // one BIOS tick: IRQ 0 at about 18.2065 Hz

// Whole milliseconds from `cycles` until the next tick is due, rounded up so
// that a wait of that long always sees the tick: 1 to 55.
constexpr int ms_until_next_tick(uint64_t cycles)
{
    uint64_t left = PIT_CYCLES_PER_TICK - cycles % PIT_CYCLES_PER_TICK;
    return static_cast<int>((left * 1000 + PIT_HZ - 1) / PIT_HZ);
}

// The Gregorian calendar.
constexpr bool is_leap_year(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}
int days_in_month(int year, int month);  // 0 for a month outside 1-12
// Whether the fields name a real day and a time of day (hundredths ignored).
bool is_valid_date_time(const DateTime& t);
// 0 = Sunday to 6 = Saturday.
int day_of_week(const DateTime& t);

class Clock {
public:
    // `power_on` must be valid; without it the clock starts at the host's
    // local time, or a virtual clock at the host's date at midnight.
    explicit Clock(ClockKind kind, const std::optional<DateTime>& power_on = {});

    ClockKind kind() const { return kind_; }
    uint64_t cycles() const;               // timer-chip cycles since power-on
    uint64_t ticks() const { return cycles() / PIT_CYCLES_PER_TICK; }

    // The calendar clock now, and at power-on.
    DateTime date_time() const;
    const DateTime& power_on() const { return power_on_; }

    // Virtual clock only: move time forward. The machine's next interrupt
    // point then looks at the timer: `interrupt_check` is the machine's count
    // of interrupt points until its next look, which an advance brings to 1.
    void advance_cycles(uint64_t n)
    {
        virtual_cycles_ += n;
        if (interrupt_check_)
            *interrupt_check_ = 1;
    }
    void set_interrupt_check(unsigned* interrupt_check) { interrupt_check_ = interrupt_check; }
    void advance_ticks(uint64_t n) { advance_cycles(n * PIT_CYCLES_PER_TICK); }
    void advance_ms(uint64_t ms) { advance_cycles(ms * PIT_HZ / 1000); }

private:
    ClockKind kind_;
    std::chrono::steady_clock::time_point start_;
    uint64_t virtual_cycles_ = 0;
    DateTime power_on_;
    unsigned* interrupt_check_ = nullptr;
};

} // namespace pc
