#include "platform/clock.h"

#include <ctime>

namespace pc {

namespace {

constexpr int64_t SECONDS_PER_DAY = 86400;

// Days since 1 March of year 0 in the proleptic Gregorian calendar, so the
// leap day falls at the end of each counted year.
int64_t day_number(int year, int month, int day)
{
    int64_t y = month <= 2 ? int64_t(year) - 1 : year;
    int64_t m = month <= 2 ? month + 9 : month - 3;     // March is 0
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t year_of_era = y - era * 400;                 // 0 to 399
    int64_t day_of_year = (153 * m + 2) / 5 + day - 1;   // 0 to 365
    return era * 146097 + year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
}

void set_date_from_day_number(int64_t n, DateTime& t)
{
    int64_t era = (n >= 0 ? n : n - 146096) / 146097;
    int64_t day_of_era = n - era * 146097;                                     // 0 to 146096
    int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    int64_t m = (5 * day_of_year + 2) / 153;                                   // March is 0
    t.day = static_cast<int>(day_of_year - (153 * m + 2) / 5 + 1);
    t.month = static_cast<int>(m < 10 ? m + 3 : m - 9);
    t.year = static_cast<int>(year_of_era + era * 400 + (t.month <= 2 ? 1 : 0));
}

DateTime host_local_time(ClockKind kind)
{
    DateTime t;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local))
        return t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    // A virtual clock has not run since midnight, as the BIOS tick count says.
    if (kind == ClockKind::REAL) {
        t.hour = local.tm_hour;
        t.minute = local.tm_min;
        t.second = local.tm_sec < 60 ? local.tm_sec : 59;   // no leap second on a PC
    }
    return t;
}

} // namespace

int days_in_month(int year, int month)
{
    constexpr int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return DAYS[month - 1] + (month == 2 && is_leap_year(year) ? 1 : 0);
}

bool is_valid_date_time(const DateTime& t)
{
    return t.day >= 1 && t.day <= days_in_month(t.year, t.month) && t.hour >= 0 && t.hour < 24 && t.minute >= 0
           && t.minute < 60 && t.second >= 0 && t.second < 60;
}

int day_of_week(const DateTime& t)
{
    // Day number 0, 1 March of year 0, was a Wednesday.
    int64_t w = (day_number(t.year, t.month, t.day) + 3) % 7;
    return static_cast<int>(w < 0 ? w + 7 : w);
}

Clock::Clock(ClockKind kind, const std::optional<DateTime>& power_on)
    : kind_(kind), start_(std::chrono::steady_clock::now()), power_on_(power_on ? *power_on : host_local_time(kind))
{
    power_on_.hundredths = 0;
}

uint64_t Clock::cycles() const
{
    if (kind_ == ClockKind::VIRTUAL)
        return virtual_cycles_;
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start_).count();
    // Whole seconds and the rest apart, so the product never overflows.
    auto total = static_cast<uint64_t>(ns);
    return (total / 1000000000u) * PIT_HZ + (total % 1000000000u) * PIT_HZ / 1000000000u;
}

DateTime Clock::date_time() const
{
    uint64_t run = cycles();
    int64_t seconds = power_on_.hour * 3600 + power_on_.minute * 60 + power_on_.second
                      + static_cast<int64_t>(run / PIT_HZ);
    DateTime t;
    set_date_from_day_number(day_number(power_on_.year, power_on_.month, power_on_.day) + seconds / SECONDS_PER_DAY,
                             t);
    int64_t in_day = seconds % SECONDS_PER_DAY;
    t.hour = static_cast<int>(in_day / 3600);
    t.minute = static_cast<int>(in_day / 60 % 60);
    t.second = static_cast<int>(in_day % 60);
    t.hundredths = static_cast<int>(run % PIT_HZ * 100 / PIT_HZ);
    return t;
}

} // namespace pc
