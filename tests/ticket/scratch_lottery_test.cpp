/*
 * Checks the table of win amounts, both filled by hand and built from the two ticket kinds.
 * Positions and amounts are the two ways in: a bad position throws, while an amount that is not in
 * the table gives an empty optional. The built tables must also run from the highest amount to the
 * lowest.
 */
#include "ticket/ScratchLottery.h"
#include "ticket/TicketKind.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(ScratchLotteryTest, AddAmountAppendsInOrder) {
    ScratchLottery table;
    EXPECT_EQ(table.Size(), 0);
    table.AddAmount(WinAmount(100, 1, 10, "a"));
    table.AddAmount(WinAmount(50, 2, 20, "b"));
    ASSERT_EQ(table.Size(), 2);
    EXPECT_EQ(table.GetAmount(0), WinAmount(100, 1, 10, "a"));
    EXPECT_EQ(table.GetAmount(1), WinAmount(50, 2, 20, "b"));
    EXPECT_EQ(table.GetAmounts().back().AmountPic(), "b");
}

TEST(ScratchLotteryTest, GetAmountOutsideTheTableIsAnError) {
    const ScratchLottery table = buildLottery(millionKind());
    // The built table has 11 tiers at positions 0 to 10, so 11 is the first position past the end.
    for (const int position : {-1, 11, 1000}) {
        EXPECT_THROW((void)table.GetAmount(position), std::out_of_range) << position;
    }
    EXPECT_THROW((void)ScratchLottery().GetAmount(0), std::out_of_range);
    EXPECT_EQ(table.GetAmount(10).Amount(), 25);
}

TEST(ScratchLotteryTest, FindAndRetuneWinAmountFindsTheTierOrNone) {
    const ScratchLottery million = buildLottery(millionKind());
    const auto last = million.findAndRetuneWinAmount(25);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(*last, million.GetAmount(10));
    EXPECT_EQ(million.findAndRetuneWinAmount(1000000), million.GetAmount(0));
    // 30 is a tier of the half-million table and 25 one of the million table; each must be unknown
    // to the other.
    EXPECT_EQ(million.findAndRetuneWinAmount(30), std::nullopt);
    EXPECT_EQ(million.findAndRetuneWinAmount(0), std::nullopt);

    const ScratchLottery halfMillion = buildLottery(halfMillionKind());
    EXPECT_EQ(halfMillion.findAndRetuneWinAmount(30), halfMillion.GetAmount(10));
    EXPECT_EQ(halfMillion.findAndRetuneWinAmount(25), std::nullopt);
}

TEST(ScratchLotteryTest, FindAndRetuneWinAmountTakesTheFirstOfEqualAmounts) {
    ScratchLottery table;
    table.AddAmount(WinAmount(10, 1, 5, "first"));
    table.AddAmount(WinAmount(10, 1, 5, "second"));
    // The amounts are equal, so the picture name is what tells which entry came back.
    EXPECT_EQ(table.findAndRetuneWinAmount(10)->AmountPic(), "first");
}

TEST(ScratchLotteryTest, TablesAreOrderedByDescendingAmountWithNoRepeats) {
    for (const TicketKind* kind : {&millionKind(), &halfMillionKind()}) {
        const ScratchLottery table = buildLottery(*kind);
        ASSERT_EQ(table.Size(), 11);
        for (int i = 1; i < table.Size(); ++i) {
            // Strictly greater between neighbours proves both the order and the absence of
            // repeats.
            EXPECT_GT(table.GetAmount(i - 1).Amount(), table.GetAmount(i).Amount())
                << kind->name << " position " << i;
        }
    }
}

} // namespace
