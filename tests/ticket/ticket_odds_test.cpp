/*
 * Compares computed win chances with the win rates of the prize tables, then checks that simulated
 * tickets land near those chances. Fixed seeds make the simulated runs repeatable, so a failure
 * points to changed code or tables rather than to luck. expectCountNear sets the allowed spread
 * from the chance itself, and exact checks cover counts that must be zero.
 */
#include "ticket/TicketOdds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>

namespace {

// Wide enough that a sound draw never fails with the fixed seed, narrow enough that a wrong bound
// (one value more or less in a range of 4 or 5) shows.
constexpr double SIGMAS = 6.0;

double binomialSd(double chance, std::int64_t draws) {
    return std::sqrt(static_cast<double>(draws) * chance * (1.0 - chance));
}

// For a chance of 1 in 4 and 30000 draws, 7500 hits are expected with a deviation of 75, so the
// band is 453 either way; a chance of 1 in 5 would give about 6000 and fail.
void expectCountNear(std::int64_t count, double chance, std::int64_t draws, const char* what) {
    const double expected = chance * static_cast<double>(draws);
    // The +3 keeps very rare tiers (expected well below 1) from failing on a single hit.
    EXPECT_NEAR(static_cast<double>(count), expected, SIGMAS * binomialSd(chance, draws) + 3.0)
        << what;
}

TEST(TicketOddsTest, ChancesFromTheTableMatchTheKnownWinRates) {
    const ScratchLottery million = buildLottery(millionKind());
    const ScratchLottery halfMillion = buildLottery(halfMillionKind());
    const auto sum = [](const std::vector<double>& v) {
        return std::accumulate(v.begin(), v.end(), 0.0);
    };
    constexpr int ALL = std::numeric_limits<int>::max();
    EXPECT_NEAR(sum(resultChances(million, ALL)), 0.3167, 0.00005);
    EXPECT_NEAR(sum(resultChances(halfMillion, ALL)), 0.3913, 0.00005);
    EXPECT_NEAR(sum(resultChances(million, 500)), 0.3161, 0.00005);

    // A tier with rate r matches with chance 1 / (r - 1): rate 5 gives 1 in 4, and rate 600000
    // gives 1 in 599999.
    EXPECT_DOUBLE_EQ(matchChance(million.GetAmount(10)), 0.25);          // 1 in 4
    EXPECT_DOUBLE_EQ(matchChance(halfMillion.GetAmount(10)), 1.0 / 3.0); // 1 in 3
    EXPECT_DOUBLE_EQ(resultChances(million, ALL)[0], 1.0 / 599999.0);
    // A lower tier needs every earlier one to miss.
    const std::vector<double> bonus = resultChances(million, 500);
    // With a limit of 500 the tiers above it get chance 0. Position 3 is the 1000 tier, so
    // position 4 is the first that can hit.
    EXPECT_EQ(bonus[3], 0.0);
    EXPECT_DOUBLE_EQ(bonus[4], 1.0 / 684.0);
    EXPECT_DOUBLE_EQ(bonus[5], (1.0 - 1.0 / 684.0) / 299.0);
}

TEST(TicketOddsTest, ManyMillionTicketsFollowTheTable) {
    engine::SeededRandom random(20240601);
    constexpr std::int64_t DRAWS = 30000;
    const OddsTally tally = tallyTickets(millionKind(), DRAWS, random);
    EXPECT_EQ(tally.draws, DRAWS);
    EXPECT_EQ(tally.layoutFaults, 0);
    expectCountNear(tally.mainWins, tally.mainWinChance(), DRAWS, "main wins");
    expectCountNear(tally.bonusWins, tally.bonusWinChance(), DRAWS, "bonus wins");
    expectCountNear(tally.anyWins, tally.anyWinChance(), DRAWS, "any wins");
    for (const TierTally& tier : tally.tiers) {
        SCOPED_TRACE(tier.amount);
        expectCountNear(tier.mainCount, tier.mainChance, DRAWS, "main tier");
        expectCountNear(tier.bonusCount, tier.bonusChance, DRAWS, "bonus tier");
        EXPECT_EQ(tier.inBonus, tier.amount <= 500);
        // At chance 0 expectCountNear would still let up to 3 hits pass, so a tier outside the
        // bonus needs this exact check.
        if (!tier.inBonus) {
            EXPECT_EQ(tier.bonusCount, 0);
        }
    }
}

TEST(TicketOddsTest, ManyHalfMillionTicketsFollowTheTableWithoutBonus) {
    engine::SeededRandom random(7);
    constexpr std::int64_t DRAWS = 30000;
    const OddsTally tally = tallyTickets(halfMillionKind(), DRAWS, random);
    EXPECT_EQ(tally.layoutFaults, 0);
    expectCountNear(tally.mainWins, tally.mainWinChance(), DRAWS, "main wins");
    // Without a bonus a ticket wins only through its main numbers, so the points paid must equal
    // the sum of those prizes.
    EXPECT_EQ(tally.bonusWins, 0);
    EXPECT_EQ(tally.anyWins, tally.mainWins);
    EXPECT_DOUBLE_EQ(tally.bonusWinChance(), 0.0);
    std::int64_t paid = 0;
    for (const TierTally& tier : tally.tiers) {
        SCOPED_TRACE(tier.amount);
        expectCountNear(tier.mainCount, tier.mainChance, DRAWS, "main tier");
        EXPECT_FALSE(tier.inBonus);
        paid += tier.mainCount * tier.amount;
    }
    EXPECT_EQ(tally.pointsPaid, paid);
}

} // namespace
