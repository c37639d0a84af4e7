/*
 * Checks the sentences that tell a player what a ticket won, and the balance figure that counts up
 * afterwards.
 */
#include "ticket/WinSplit.h"

#include <gtest/gtest.h>

namespace {

TEST(WinSplitTest, SplitNamesBothDrawsWhereTheKindHasABonus) {
    EXPECT_EQ(winSplitText(25, 50, true), "Main game 25 + Bonus 50 QX points");
    EXPECT_EQ(winSplitText(0, 250, true), "Main game 0 + Bonus 250 QX points");
    EXPECT_EQ(winSplitText(60, 0, false), "Main game 60 QX points");
    EXPECT_EQ(balanceText(475), "Balance 475 QX points");
}

TEST(WinSplitTest, CountedBalanceRisesEvenlyAndStopsAtTheNewBalance) {
    struct Case {
        int from, to;
        float elapsed;
        int shown;
    };
    const Case cases[] = {
        {100, 175, 0.0f, 100},       {100, 175, 0.5f, 137}, {100, 175, 0.999f, 174},
        {100, 175, 1.0f, 175},       {100, 175, 7.0f, 175}, {100, 100, 0.5f, 100},
        {0, 1000000, 0.25f, 250000},
    };
    // The fraction is dropped, not rounded: halfway from 100 to 175 is 137.5, shown as 137, and
    // 0.999 of the way is 174.925, shown as 174.
    for (const Case& c : cases) {
        EXPECT_EQ(countedBalance(c.from, c.to, c.elapsed, 1.0f), c.shown)
            << c.from << "->" << c.to << " at " << c.elapsed;
    }
    EXPECT_EQ(countedBalance(100, 175, 0.0f, 0.0f), 175) << "no time to count in";
}

} // namespace
