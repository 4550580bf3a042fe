/*
 * Checks calendar arithmetic first on its own, then on the virtual Clock, and last through DOS and
 * the BIOS tick counter of a whole machine. The virtual clock moves only when a test advances it,
 * by milliseconds, cycles or ticks, which is why exact times can be expected down to the
 * hundredth. The machine tests set the start date in the configuration and restart before they
 * read anything.
 */
#include <gtest/gtest.h>

#include "platform/bios_data.h"
#include "platform/clock.h"
#include "platform/pc.h"
#include "tests/support/machine_fixture.h"

namespace {

using namespace pc;

DateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int hundredths = 0)
{
    return DateTime{year, month, day, hour, minute, second, hundredths};
}

TEST(Calendar, MonthLengthsFollowTheGregorianLeapRule)
{
    struct Case {
        int year, month, days;
    };
    // A century year is a leap year only if 400 divides it: 2000 is, 1900 and 2100 are not. Months
    // 0 and 13 have 0 days, so no day can be valid in them.
    const Case cases[] = {
        {1900, 2, 28}, {2000, 2, 29}, {2100, 2, 28}, {2024, 2, 29}, {2023, 2, 28},
        {1999, 12, 31}, {2024, 4, 30}, {2024, 1, 31}, {2024, 0, 0}, {2024, 13, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(days_in_month(c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST(Calendar, DaysOfTheWeek)
{
    // Days count from Sunday = 0, the numbering DOS also returns in AL.
    EXPECT_EQ(day_of_week(at(1980, 1, 1)), 2) << "a Tuesday";
    EXPECT_EQ(day_of_week(at(2000, 2, 29)), 2);
    EXPECT_EQ(day_of_week(at(2000, 3, 1)), 3);
    EXPECT_EQ(day_of_week(at(2024, 6, 15)), 6) << "a Saturday";
    EXPECT_EQ(day_of_week(at(2099, 12, 31)), 4);
    EXPECT_EQ(day_of_week(at(2100, 3, 1)), 1);
}

TEST(Calendar, ValidDatesAndTimes)
{
    EXPECT_TRUE(is_valid_date_time(at(2024, 2, 29, 23, 59, 59)));
    EXPECT_FALSE(is_valid_date_time(at(2023, 2, 29)));
    EXPECT_FALSE(is_valid_date_time(at(2024, 4, 31)));
    EXPECT_FALSE(is_valid_date_time(at(2024, 1, 0)));
    EXPECT_FALSE(is_valid_date_time(at(2024, 1, 1, 24)));
    EXPECT_FALSE(is_valid_date_time(at(2024, 1, 1, 0, 60)));
    EXPECT_FALSE(is_valid_date_time(at(2024, 1, 1, 0, 0, 60)));
}

TEST(Calendar, TheVirtualClockRunsOnFromThePowerOnMoment)
{
    Clock clock(ClockKind::VIRTUAL, at(2099, 12, 31, 23, 59, 58));
    EXPECT_EQ(clock.date_time(), at(2099, 12, 31, 23, 59, 58));
    clock.advance_ms(1500);
    EXPECT_EQ(clock.date_time(), at(2099, 12, 31, 23, 59, 59, 50));
    clock.advance_ms(500);
    EXPECT_EQ(clock.date_time(), at(2100, 1, 1, 0, 0, 0)) << "past midnight into the next year";

    Clock leap(ClockKind::VIRTUAL, at(2000, 2, 28, 12));
    // A day is some 1.03e11 cycles, far beyond 32 bits, so the count has to be 64 bits wide. The
    // 366 days added next run from 29 February 2000 to 1 March 2001.
    leap.advance_cycles(PIT_HZ * 86400);
    EXPECT_EQ(leap.date_time(), at(2000, 2, 29, 12));
    leap.advance_cycles(PIT_HZ * 86400 * 366);
    EXPECT_EQ(leap.date_time(), at(2001, 3, 1, 12));
}

TEST(Calendar, AVirtualClockWithoutADateStartsAtMidnight)
{
    Clock clock(ClockKind::VIRTUAL);
    DateTime t = clock.date_time();
    EXPECT_TRUE(is_valid_date_time(t));
    EXPECT_EQ(t.hour * 3600 + t.minute * 60 + t.second, 0);
}

class PowerOnDateTest : public support::MachineFixture {
protected:
    void power_on_at(const DateTime& t)
    {
        MachineConfig config = support::test_config();
        config.date = t;
        restart(config);
    }
    // Puts together one DateTime from two DOS calls, 0x2A for the date and 0x2C for the time. The
    // day of the week has no place in DateTime, so it goes to `weekday` as a side effect; look at
    // that only after a call.
    DateTime dos_date_time()
    {
        Regs r;
        r.set_ah(0x2A);
        int86(0x21, r);
        DateTime t;
        t.year = r.cx;
        t.month = r.dh();
        t.day = r.dl();
        weekday = r.al();
        r = Regs{};
        r.set_ah(0x2C);
        int86(0x21, r);
        t.hour = r.ch();
        t.minute = r.cl();
        t.second = r.dh();
        t.hundredths = r.dl();
        return t;
    }
    int weekday = -1;
};

TEST_F(PowerOnDateTest, DosDateAndTimeAdvanceOnlyWithTheVirtualTicks)
{
    power_on_at(at(2024, 2, 29, 23, 59, 30));
    EXPECT_EQ(dos_date_time(), at(2024, 2, 29, 23, 59, 30));
    EXPECT_EQ(weekday, 4) << "a Thursday";
    EXPECT_EQ(dos_date_time(), at(2024, 2, 29, 23, 59, 30)) << "no time passes between the calls";
    advance_ticks(182);   // 9.995 seconds
    // Hundredths are cut off, not rounded: 182 ticks of about 54.925 ms are 9.996 s, which shows
    // as 39.99.
    EXPECT_EQ(dos_date_time(), at(2024, 2, 29, 23, 59, 39, 99));
    advance_ticks(364);
    EXPECT_EQ(dos_date_time(), at(2024, 2, 29, 23, 59, 59, 98));
    advance_ticks(1);
    EXPECT_EQ(dos_date_time(), at(2024, 3, 1, 0, 0, 0, 4)) << "547 ticks are 30.04 seconds";
    EXPECT_EQ(weekday, 5);
}

TEST_F(PowerOnDateTest, TheTickCounterStartsAtTheTimeOfDay)
{
    power_on_at(at(2024, 6, 15, 12, 0, 0));
    // 1193182 / 65536 ticks a second over 43200 s come to about 786521.3, and the counter holds
    // whole ticks.
    EXPECT_EQ(peek32(BDA_TICK_COUNTER), 786521u) << "43200 s of 18.2065 ticks";
    power_on_at(at(2024, 6, 15));
    EXPECT_EQ(peek32(BDA_TICK_COUNTER), 0u);
}

} // namespace
