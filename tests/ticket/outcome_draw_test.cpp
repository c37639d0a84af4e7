#include "ticket/OutcomeDraw.h"

#include "ScriptedRandom.h"
#include "platform/core/Log.h"
#include "ticket/TicketKind.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Bounds = std::vector<std::pair<int, int>>;

class OutcomeDrawTest : public ::testing::Test {
protected:
    const ScratchLottery million = buildLottery(millionKind());
    const ScratchLottery halfMillion = buildLottery(halfMillionKind());

    // Winning numbers of every tier, all 1 except where given.
    static std::vector<WinningLotteries> winningOnes(const ScratchLottery& table) {
        std::vector<WinningLotteries> list;
        for (const WinAmount& tier : table.GetAmounts()) {
            list.emplace_back(tier.Amount(), tier.WinRate(), 1);
        }
        return list;
    }
    // The ranges a draw asks for, tiers `from` to `to` (excluded): each tier's number is one of
    // 1 to its win rate (excluded), as the prize table sets it.
    static Bounds rateBounds(const ScratchLottery& table, int from, int to) {
        Bounds bounds;
        for (int i = from; i < to; ++i) {
            bounds.emplace_back(1, table.GetAmount(i).WinRate());
        }
        return bounds;
    }
};

TEST_F(OutcomeDrawTest, WinningNumbersAreDrawnForEveryTierWithItsRateAsUpperBound) {
    for (const ScratchLottery* table : {&million, &halfMillion}) {
        ScriptedRandom random({7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 3});
        const std::vector<WinningLotteries> list = drawWinningLotteries(*table, random);
        ASSERT_EQ(table->GetAmounts().size(), 11u);
        EXPECT_EQ(random.bounds(), rateBounds(*table, 0, 11));
        ASSERT_EQ(list.size(), 11u);
        for (int i = 0; i < 11; ++i) {
            const WinAmount& tier = table->GetAmount(i);
            EXPECT_EQ(list[static_cast<std::size_t>(i)],
                      WinningLotteries(tier.Amount(), tier.WinRate(), i < 10 ? 7 + i : 3));
        }
    }
}

TEST_F(OutcomeDrawTest, BonusNumbersCoverOnlyTheTiersUpToTheMaximum) {
    ScriptedRandom random({1, 2, 3, 4, 5, 6, 4});
    const std::vector<WinningLotteries> list = drawWinningLotteriesBonus(million, 500, random);
    // The tiers paying at most 500 are table positions 4 to 10.
    EXPECT_EQ(random.bounds(), rateBounds(million, 4, 11));
    std::vector<WinningLotteries> expected;
    for (int i = 4; i < 11; ++i) {
        const WinAmount& tier = million.GetAmount(i);
        expected.emplace_back(tier.Amount(), tier.WinRate(), i < 10 ? i - 3 : 4);
    }
    EXPECT_EQ(list, expected);

    // A maximum of 0 (the Half-Million ticket's) leaves no tier and asks for no number.
    ScriptedRandom none({});
    EXPECT_TRUE(drawWinningLotteriesBonus(halfMillion, 0, none).empty());
    EXPECT_TRUE(none.bounds().empty());
    EXPECT_TRUE(takesPartInBonus(million.GetAmount(4), 500));
    EXPECT_FALSE(takesPartInBonus(million.GetAmount(3), 500));
}

TEST_F(OutcomeDrawTest, CheckIfLotteryWonComparesAmountAndNumberOnly) {
    const std::vector<WinningLotteries> winning = {{1000, 1200, 17}, {500, 685, 3}, {25, 5, 2}};
    struct Case {
        WinningLotteries ticket;
        bool won;
    };
    const std::vector<Case> cases = {
        {{500, 685, 3}, true},
        {{500, 1, 3}, true}, // the rate is not compared
        {{500, 685, 4}, false},
        {{25, 5, 3}, false}, // 3 is the 500 tier's number, not the 25 tier's
        {{250, 300, 3}, false},
        {{25, 5, 2}, true}, // the last entry counts too
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckIfLotteryWon(c.ticket, winning), c.won)
            << c.ticket.WinAmount << " #" << c.ticket.WinningLottery;
    }
    EXPECT_FALSE(CheckIfLotteryWon({25, 5, 2}, {}));
}

TEST_F(OutcomeDrawTest, FirstMatchingTierWinsAndLaterTiersGetNoNumber) {
    std::vector<WinningLotteries> winning = winningOnes(million);
    // The 1000 tier and the 25 tier would both match; the 1000 tier comes first.
    ScriptedRandom random({2, 2, 2, 1});
    const DrawResult result = drawWinningAmount(million, winning, random);
    EXPECT_EQ(result.amount, 1000);
    EXPECT_EQ(result.position, 3);
    EXPECT_TRUE(result.won());
    EXPECT_EQ(random.bounds(), rateBounds(million, 0, 4));
    ASSERT_EQ(result.ticketNumbers.size(), 4u);
    EXPECT_EQ(result.ticketNumbers.back(),
              WinningLotteries(1000, million.GetAmount(3).WinRate(), 1));
}

TEST_F(OutcomeDrawTest, NoMatchTriesEveryTierAndWinsNothing) {
    ScriptedRandom random({2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2});
    const DrawResult result = drawWinningAmount(halfMillion, winningOnes(halfMillion), random);
    EXPECT_EQ(result.amount, 0);
    EXPECT_EQ(result.position, -1);
    EXPECT_FALSE(result.won());
    EXPECT_EQ(result.ticketNumbers.size(), 11u);
    EXPECT_TRUE(random.exhausted());
    EXPECT_EQ(random.bounds(), rateBounds(halfMillion, 0, 11));
}

TEST_F(OutcomeDrawTest, TopTierMatchStopsAtOnce) {
    ScriptedRandom random({1});
    const DrawResult result = drawWinningAmount(million, winningOnes(million), random);
    EXPECT_EQ(result.amount, 1000000);
    EXPECT_EQ(result.position, 0);
    EXPECT_EQ(random.bounds(), rateBounds(million, 0, 1));
}

TEST_F(OutcomeDrawTest, BonusDrawPassesOverTheLargeTiersAndKeepsTablePositions) {
    // The tiers paying at most 500: table positions 4 to 10, all winning on 9 but the last on 4.
    std::vector<WinningLotteries> bonusWinning;
    for (int i = 4; i < 11; ++i) {
        const WinAmount& tier = million.GetAmount(i);
        bonusWinning.emplace_back(tier.Amount(), tier.WinRate(), i < 10 ? 9 : 4);
    }
    ASSERT_EQ(bonusWinning.front().WinAmount, 500);
    ScriptedRandom random({1, 1, 1, 1, 1, 9});
    const DrawResult result = drawWinningAmountBonus(million, 500, bonusWinning, random);
    EXPECT_EQ(result.amount, 50);
    EXPECT_EQ(result.position, 9);
    EXPECT_EQ(random.bounds(), rateBounds(million, 4, 10));

    ScriptedRandom losing({1, 1, 1, 1, 1, 1, 1});
    const DrawResult lost = drawWinningAmountBonus(million, 500, bonusWinning, losing);
    EXPECT_FALSE(lost.won());
    EXPECT_EQ(lost.ticketNumbers.size(), 7u);
}

TEST_F(OutcomeDrawTest, MainAndBonusCanBothWinOnSeparateNumbers) {
    // Winning numbers: main tiers all 1, bonus tiers all 2; the ticket's 25 number matches each.
    std::vector<int> script(11, 1);      // main winning numbers
    script.insert(script.end(), 10, 2);  // main ticket numbers miss the first ten tiers
    script.push_back(1);                 // ...and hit the 25 tier
    script.insert(script.end(), 7, 2);   // bonus winning numbers
    script.insert(script.end(), {1, 2}); // bonus ticket numbers: miss 500, hit 250
    ScriptedRandom random(script);

    const auto winning = drawWinningLotteries(million, random);
    const DrawResult main = drawWinningAmount(million, winning, random);
    const auto bonusWinning = drawWinningLotteriesBonus(million, 500, random);
    const DrawResult bonus = drawWinningAmountBonus(million, 500, bonusWinning, random);
    EXPECT_EQ(main.amount, 25);
    EXPECT_EQ(bonus.amount, 250);
    EXPECT_EQ(winning.size(), 11u);
    EXPECT_EQ(bonusWinning.size(), 7u);
    EXPECT_TRUE(random.exhausted());
}

TEST(OutcomeDrawLogTest, DecisionsWriteTheirExactLines) {
    engine::LogCapture capture;
    logWinningAmount(1000);
    logWinningAmount(0);
    logWinningAmountBonus(25);
    logWinningAmountBonus(0);
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{
                                   "Lottery won--------------- 1000",
                                   "-----------------BULLSHIT",
                                   "Lottery won BONUS--------------- 25",
                                   "-----------------BULLSHIT BONUS",
                               }));
}

} // namespace
