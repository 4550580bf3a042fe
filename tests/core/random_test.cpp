// The runtime's random numbers: seeded from the DOS clock, so a PC whose
// clock is set at power-on and stands still gives the same numbers every
// run, and always inside the range asked for.
#include <gtest/gtest.h>

#include <vector>

#include "core/runtime.h"
#include "tests/support/machine_fixture.h"

namespace corvane {
namespace {

class RandomTest : public support::MachineFixture {
protected:
    void power_on_at(const pc::DateTime& t)
    {
        pc::MachineConfig config = support::test_config();
        config.date = t;
        restart(config);
        reset_runtime();
    }
    std::vector<uint16_t> draws(uint16_t range, int n)
    {
        std::vector<uint16_t> out;
        for (int i = 0; i < n; ++i)
            out.push_back(random(range));
        return out;
    }
};

TEST_F(RandomTest, TheSeedIsTheDosTimeOfDay)
{
    power_on_at({2024, 6, 15, 10, 30, 5, 0});
    randomize();
    EXPECT_EQ(rand_seed, 0x0A1E0500u) << "hours, minutes, seconds, hundredths";
    std::vector<uint16_t> first = draws(4, 50);

    power_on_at({2024, 6, 15, 10, 30, 5, 0});
    randomize();
    EXPECT_EQ(draws(4, 50), first) << "the same moment, the same numbers";

    advance_ticks(1);
    randomize();
    EXPECT_EQ(rand_seed, 0x0A1E0505u) << "one tick later: 5 hundredths";
    EXPECT_NE(draws(4, 50), first);
}

TEST_F(RandomTest, NumbersStayInTheirRangeAndCoverIt)
{
    rand_seed = 12345;
    for (uint16_t range : {uint16_t{1}, uint16_t{4}, uint16_t{7}, uint16_t{1000}, uint16_t{65535}}) {
        std::vector<int> seen(range, 0);
        for (int i = 0; i < 20000; ++i) {
            uint16_t n = random(range);
            ASSERT_LT(n, range);
            ++seen[n];
        }
        if (range <= 7) {
            for (uint16_t n = 0; n < range; ++n)
                EXPECT_GT(seen[n], 20000 / range / 2) << n << " of " << range;
        }
    }
    EXPECT_EQ(random(0), 0);
}

} // namespace
} // namespace corvane
