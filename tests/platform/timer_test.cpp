#include <gtest/gtest.h>

#include "platform/bios_data.h"
#include "platform/pc.h"
#include "platform/timer.h"
#include "tests/support/machine_fixture.h"

namespace {

using namespace pc;

class TimerTest : public support::MachineFixture {
protected:
    uint16_t ticks16() { return peek16(BDA_TICK_COUNTER); }
};

TEST_F(TimerTest, TicksFollowTheVirtualClockAtTheTimerRate)
{
    machine().clock().advance_cycles(PIT_CYCLES_PER_TICK - 1);
    deliver();
    EXPECT_EQ(peek32(BDA_TICK_COUNTER), 0u);
    machine().clock().advance_cycles(1);
    deliver();
    EXPECT_EQ(peek32(BDA_TICK_COUNTER), 1u);
    // One second of virtual time is 18 whole ticks (18.2065 per second).
    machine().clock().advance_ms(1000);
    deliver();
    EXPECT_EQ(peek32(BDA_TICK_COUNTER), 19u);
    EXPECT_EQ(machine().timer().ticks_raised(), 19u);
}

TEST_F(TimerTest, EveryTickChainsThroughVector1C)
{
    int user_ticks = 0;
    FarPtr previous = get_vector(0x1C);
    set_vector(0x1C, register_handler("test.tick", [&](Regs& r) {
        ++user_ticks;
        EXPECT_FALSE(interrupts_enabled()) << "ticks run in interrupt context";
        call_far(previous, r);
    }));
    advance_ticks(5);
    EXPECT_EQ(user_ticks, 5);
    EXPECT_EQ(peek32(BDA_TICK_COUNTER), 5u);
}

TEST_F(TimerTest, SixteenBitDifferencesSurviveTheWrap)
{
    poke32(BDA_TICK_COUNTER, 0x0000FFFA);
    uint16_t start = ticks16();
    advance_ticks(9);
    EXPECT_EQ(ticks16(), 0x0003);
    EXPECT_EQ(static_cast<uint16_t>(ticks16() - start), 9);
    EXPECT_EQ(peek32(BDA_TICK_COUNTER), 0x00010003u) << "the high word carries";
}

TEST_F(TimerTest, MidnightWrapsTheCounterAndSetsTheFlag)
{
    poke32(BDA_TICK_COUNTER, TICKS_PER_DAY - 1);
    advance_ticks(2);
    EXPECT_EQ(peek32(BDA_TICK_COUNTER), 1u);
    EXPECT_EQ(peek8(BDA_MIDNIGHT_FLAG), 1);
    Regs r;
    int86(0x1A, r);
    EXPECT_EQ(r.cx, 0);
    EXPECT_EQ(r.dx, 1);
    EXPECT_EQ(r.al(), 1);
    EXPECT_EQ(peek8(BDA_MIDNIGHT_FLAG), 0) << "reading the time clears the flag";
}

TEST_F(TimerTest, TicksWaitWhileInterruptsAreDisabled)
{
    cli();
    machine().clock().advance_ticks(3);
    machine().interrupt_point();
    EXPECT_EQ(peek32(BDA_TICK_COUNTER), 0u);
    sti();
    machine().interrupt_point();
    EXPECT_EQ(peek32(BDA_TICK_COUNTER), 3u) << "none is lost";
}

TEST_F(TimerTest, ReadingTheCounterIsAnInterruptPoint)
{
    machine().clock().advance_ticks(2);
    EXPECT_EQ(peek16(BDA_TICK_COUNTER), 2) << "a program spinning on the counter sees it move";
}

TEST_F(TimerTest, RealClockStartsAtTheTimeOfDay)
{
    MachineConfig config = support::test_config();
    config.clock = ClockKind::REAL;
    restart(config);
    EXPECT_LT(peek32(BDA_TICK_COUNTER), TICKS_PER_DAY);
}

// An idle poll lets the host sleep until the next tick is due and no
// longer; the rounding is up, so the sleep never ends just before it.
TEST(TimerIdle, TheWaitEndsWhenTheNextTickIsDue)
{
    struct Case {
        uint64_t cycles;
        int ms;
    };
    constexpr Case CASES[] = {
        {0, 55},
        {PIT_CYCLES_PER_TICK - 1, 1},
        {PIT_CYCLES_PER_TICK, 55},
        {PIT_CYCLES_PER_TICK / 2, 28},
        {3 * PIT_CYCLES_PER_TICK + 60000, 5},
    };
    for (const Case& c : CASES)
        EXPECT_EQ(ms_until_next_tick(c.cycles), c.ms) << c.cycles;
}

TEST_F(TimerTest, AnIdleKeyPollWaitsForTheNextTickOnARealClock)
{
    // Virtual time stands still while the host waits: the wait stays short.
    EXPECT_FALSE(key_waiting());
    EXPECT_EQ(host().last_timeout_ms, IDLE_VIRTUAL_MS);

    MachineConfig config = support::test_config();
    config.clock = ClockKind::REAL;
    restart(config);
    // The clock runs on meanwhile: the wait lies between what was left
    // before the poll and after it (or the next tick came in between).
    int before = ms_until_next_tick(machine().clock().cycles());
    EXPECT_FALSE(key_waiting());
    int after = ms_until_next_tick(machine().clock().cycles());
    int wait = host().last_timeout_ms;
    if (after <= before)
        EXPECT_TRUE(wait >= after && wait <= before) << wait << " not in " << after << ".." << before;
    else
        EXPECT_TRUE(wait <= before || wait >= after) << wait;
}

} // namespace
