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
};

TEST_F(OutcomeDrawTest, WinningNumbersAreDrawnForEveryTierWithItsRateAsUpperBound) {
    struct Case {
        const ScratchLottery& table;
        Bounds bounds;
    };
    const std::vector<Case> cases = {
        {million,
         {{1, 600000},
          {1, 3000000},
          {1, 85714},
          {1, 1200},
          {1, 685},
          {1, 300},
          {1, 400},
          {1, 285},
          {1, 38},
          {1, 20},
          {1, 5}}},
        {halfMillion,
         {{1, 750000},
          {1, 300000},
          {1, 9500},
          {1, 400},
          {1, 2000},
          {1, 72},
          {1, 1200},
          {1, 100},
          {1, 490},
          {1, 18},
          {1, 4}}},
    };
    for (const Case& c : cases) {
        ScriptedRandom random({7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 3});
        const std::vector<WinningLotteries> list = drawWinningLotteries(c.table, random);
        EXPECT_EQ(random.bounds(), c.bounds);
        ASSERT_EQ(list.size(), 11u);
        for (int i = 0; i < 11; ++i) {
            const WinAmount& tier = c.table.GetAmount(i);
            EXPECT_EQ(list[static_cast<std::size_t>(i)],
                      WinningLotteries(tier.Amount(), tier.WinRate(), i < 10 ? 7 + i : 3));
        }
    }
}

TEST_F(OutcomeDrawTest, BonusNumbersCoverOnlyTheTiersUpToTheMaximum) {
    ScriptedRandom random({1, 2, 3, 4, 5, 6, 4});
    const std::vector<WinningLotteries> list = drawWinningLotteriesBonus(million, 500, random);
    EXPECT_EQ(random.bounds(),
              (Bounds{{1, 685}, {1, 300}, {1, 400}, {1, 285}, {1, 38}, {1, 20}, {1, 5}}));
    const std::vector<WinningLotteries> expected = {{500, 685, 1}, {250, 300, 2}, {150, 400, 3},
                                                    {125, 285, 4}, {100, 38, 5},  {50, 20, 6},
                                                    {25, 5, 4}};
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
    EXPECT_EQ(random.bounds(), (Bounds{{1, 600000}, {1, 3000000}, {1, 85714}, {1, 1200}}));
    ASSERT_EQ(result.ticketNumbers.size(), 4u);
    EXPECT_EQ(result.ticketNumbers.back(), WinningLotteries(1000, 1200, 1));
}

TEST_F(OutcomeDrawTest, NoMatchTriesEveryTierAndWinsNothing) {
    ScriptedRandom random({2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2});
    const DrawResult result = drawWinningAmount(halfMillion, winningOnes(halfMillion), random);
    EXPECT_EQ(result.amount, 0);
    EXPECT_EQ(result.position, -1);
    EXPECT_FALSE(result.won());
    EXPECT_EQ(result.ticketNumbers.size(), 11u);
    EXPECT_TRUE(random.exhausted());
    EXPECT_EQ(random.bounds().back(), (std::pair{1, 4}));
}

TEST_F(OutcomeDrawTest, TopTierMatchStopsAtOnce) {
    ScriptedRandom random({1});
    const DrawResult result = drawWinningAmount(million, winningOnes(million), random);
    EXPECT_EQ(result.amount, 1000000);
    EXPECT_EQ(result.position, 0);
    EXPECT_EQ(random.bounds(), (Bounds{{1, 600000}}));
}

TEST_F(OutcomeDrawTest, BonusDrawPassesOverTheLargeTiersAndKeepsTablePositions) {
    const std::vector<WinningLotteries> bonusWinning = {{500, 685, 9}, {250, 300, 9}, {150, 400, 9},
                                                        {125, 285, 9}, {100, 38, 9},  {50, 20, 9},
                                                        {25, 5, 4}};
    ScriptedRandom random({1, 1, 1, 1, 1, 9});
    const DrawResult result = drawWinningAmountBonus(million, 500, bonusWinning, random);
    EXPECT_EQ(result.amount, 50);
    EXPECT_EQ(result.position, 9);
    EXPECT_EQ(random.bounds(), (Bounds{{1, 685}, {1, 300}, {1, 400}, {1, 285}, {1, 38}, {1, 20}}));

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
