/*
 * Checks the chances and payback worked out from the two tickets' prize tables, and the text they
 * are shown as. Prize lines start at the top tier, and a tier's chance already allows for the ones
 * above it having to miss.
 */
#include "ticket/OddsSheet.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(OddsSheetTest, FiguresFollowFromThePrizeTables) {
    const OddsSheet million = oddsSheet(millionKind());
    EXPECT_EQ(percentText(million.anyMainPrize, 2), "31.67 %");
    EXPECT_EQ(percentText(million.anyBonusPrize, 2), "31.61 %");
    EXPECT_EQ(percentText(million.payback(), 1), "116.8 %");
    // The sizes are asserted because front() on an empty list is undefined.
    ASSERT_EQ(million.mainPrizes.size(), 11u);
    ASSERT_EQ(million.bonusPrizes.size(), 7u);
    EXPECT_EQ(million.bonusPrizes.front().amount, 500);
    // The top tier is tried first: its chance is its match chance alone.
    EXPECT_EQ(oneIn(million.mainPrizes.front().chance), "1 in 599,999");

    const OddsSheet half = oddsSheet(halfMillionKind());
    EXPECT_FALSE(half.hasBonus);
    EXPECT_TRUE(half.bonusPrizes.empty());
    EXPECT_EQ(percentText(half.anyMainPrize, 2), "39.13 %");
    EXPECT_EQ(percentText(half.payback(), 1), "66.3 %");
}

TEST(OddsSheetTest, ATierBelowOthersNeedsThemAllToMiss) {
    // 25 matches 1 in 4, but only after every higher tier missed, so it is rarer than that.
    const OddsSheet million = oddsSheet(millionKind());
    const OddsLine& last = million.mainPrizes.back();
    EXPECT_EQ(last.amount, 25);
    EXPECT_LT(last.chance, 0.25);
    double sum = 0.0;
    for (const OddsLine& line : million.mainPrizes) {
        sum += line.chance;
    }
    // A ticket wins at most one main tier, so the chances add up without any overlap to subtract.
    EXPECT_DOUBLE_EQ(sum, million.anyMainPrize);
}

TEST(OddsSheetTest, ChancesReadAsOneInN) {
    struct Case {
        double chance;
        const char* shown;
    };
    // Large values round to a whole number with grouped digits, small ones keep one decimal: 1 /
    // 0.3167 = 3.16 reads as 3.2. Zero has no reciprocal, so it needs its own text.
    const Case cases[] = {
        {1.0 / 599999.0, "1 in 599,999"},
        {1.0 / 3000004.2, "1 in 3,000,004"},
        {1.0 / 100.0, "1 in 100"},
        {1.0 / 5.94, "1 in 5.9"},
        {0.3167, "1 in 3.2"},
        {0.0, "never"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(oneIn(c.chance), c.shown) << c.chance;
    }
    EXPECT_EQ(groupedDigits(1000000), "1,000,000");
    EXPECT_EQ(groupedDigits(999), "999");
    // The minus sign must not count as a digit when the commas are placed.
    EXPECT_EQ(groupedDigits(-25000), "-25,000");
}

} // namespace
