/*
 * Checks the configuration of the two ticket kinds and the prize tables built from it. Expected
 * rows are typed out as constants, and expectTable compares a built ScratchLottery with them
 * position by position, so row order counts as well as content. The million kind derives its win
 * rates from total tickets and winners, while the half-million kind keeps the rates written in its
 * rows; several tests hold on to that difference. The rest pin prices, cell positions, resource
 * paths and the lookup of a kind by its key.
 */
#include "ticket/TicketKind.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One row of a table as a test wants to see it. The constants below fill the fields by position,
// so reordering them would silently swap the three int values.
struct ExpectedTier {
    int amount;
    int winners;
    int winRate;
    std::string picture;
};

// ASSERT macros return from the enclosing function, so this must stay void, and a failed size
// check leaves only this helper while the calling test goes on. The sizes are compared first
// because the loop indexes expected by the table's own length.
void expectTable(const ScratchLottery& table, const std::vector<ExpectedTier>& expected) {
    ASSERT_EQ(table.Size(), static_cast<int>(expected.size()));
    ASSERT_EQ(table.GetAmounts().size(), expected.size());
    for (int i = 0; i < table.Size(); ++i) {
        SCOPED_TRACE("position " + std::to_string(i));
        const WinAmount& tier = table.GetAmount(i);
        const ExpectedTier& want = expected[static_cast<std::size_t>(i)];
        EXPECT_EQ(tier.Amount(), want.amount);
        EXPECT_EQ(tier.Winners(), want.winners);
        EXPECT_EQ(tier.WinRate(), want.winRate);
        EXPECT_EQ(tier.AmountPic(), want.picture);
    }
}

// With 6000000 tickets the rate is tickets divided by winners in whole numbers: 6000000 / 70 =
// 85714.28 gives 85714, and 6000000 / 8750 = 685.7 gives 685.
const std::vector<ExpectedTier> MILLION_TABLE = {
    {1000000, 10, 600000, "Sprites/MillionLottery/number1000000"},
    {100000, 2, 3000000, "Sprites/MillionLottery/number100000"},
    {10000, 70, 85714, "Sprites/MillionLottery/number10000"},
    {1000, 5000, 1200, "Sprites/MillionLottery/number1000"},
    {500, 8750, 685, "Sprites/MillionLottery/number500"},
    {250, 20000, 300, "Sprites/MillionLottery/number250"},
    {150, 15000, 400, "Sprites/MillionLottery/number150"},
    {125, 21000, 285, "Sprites/MillionLottery/number125"},
    {100, 156000, 38, "Sprites/MillionLottery/number100"},
    {50, 290000, 20, "Sprites/MillionLottery/number50"},
    {25, 1070000, 5, "Sprites/MillionLottery/number25"},
};

// These rates can't be worked out from the winners: 10 winners would give 600000, yet the first
// row holds 750000. A change to winners here leaves the rates as they are.
const std::vector<ExpectedTier> HALF_MILLION_TABLE = {
    {500000, 10, 750000, "Sprites/HalfMillionLottery/number500000"},
    {25000, 2, 300000, "Sprites/HalfMillionLottery/number25000"},
    {5000, 70, 9500, "Sprites/HalfMillionLottery/number5000"},
    {500, 5000, 400, "Sprites/HalfMillionLottery/number500"},
    {350, 8750, 2000, "Sprites/HalfMillionLottery/number350"},
    {200, 20000, 72, "Sprites/HalfMillionLottery/number200"},
    {180, 15000, 1200, "Sprites/HalfMillionLottery/number180"},
    {150, 21000, 100, "Sprites/HalfMillionLottery/number150"},
    {90, 156000, 490, "Sprites/HalfMillionLottery/number90"},
    {60, 290000, 18, "Sprites/HalfMillionLottery/number60"},
    {30, 1070000, 4, "Sprites/HalfMillionLottery/number30"},
};

TEST(TicketKindTest, MillionTableHoldsTheElevenRowsWithRatesDerivedFromWinners) {
    const ScratchLottery table = buildLottery(millionKind());
    expectTable(table, MILLION_TABLE);
    EXPECT_EQ(table.TotalLotteries(), 6000000);
    EXPECT_TRUE(table.Bonus());
    EXPECT_EQ(table.BonusMaximum(), 500);
    // The second prize is the rarer one.
    EXPECT_GT(table.GetAmount(1).WinRate(), table.GetAmount(0).WinRate());
}

TEST(TicketKindTest, HalfMillionTableHoldsItsFixedRates) {
    const ScratchLottery table = buildLottery(halfMillionKind());
    expectTable(table, HALF_MILLION_TABLE);
    EXPECT_EQ(table.TotalLotteries(), 6000000);
    EXPECT_FALSE(table.Bonus());
    EXPECT_EQ(table.BonusMaximum(), 0);
}

TEST(TicketKindTest, MillionRatesFollowTotalLotteriesRoundedDown) {
    // 1000000 / 70 = 14285.7 and 1000000 / 8750 = 114.3: truncated, not rounded to nearest.
    const ScratchLottery table = buildLottery(millionKind(), 1000000, true, 500);
    // The last tier has 1070000 winners, more than the 1000000 tickets, so its rate truncates to
    // 0.
    const std::vector<int> expected = {100000, 500000, 14285, 200, 114, 50, 66, 47, 6, 3, 0};
    ASSERT_EQ(table.Size(), 11);
    for (int i = 0; i < table.Size(); ++i) {
        EXPECT_EQ(table.GetAmount(i).WinRate(), expected[static_cast<std::size_t>(i)])
            << "position " << i;
    }
    EXPECT_EQ(table.TotalLotteries(), 1000000);
}

TEST(TicketKindTest, HalfMillionRatesIgnoreTotalLotteries) {
    // At a total of 1 a derived rate would be 0 in each row, so a kind that wrongly used the total
    // would show at once. The largest value still fits a 32-bit int.
    for (const int total : {1, 1000, 6000000, 2000000000}) {
        SCOPED_TRACE(total);
        const ScratchLottery table = buildLottery(halfMillionKind(), total, false, 0);
        expectTable(table, HALF_MILLION_TABLE);
    }
}

// Deriving a rate divides by the winners, so zero winners must raise an error. The half-million
// kind doesn't divide and returns the stored 7 for the same count.
TEST(TicketKindTest, DerivedRateOfARowWithoutWinnersIsAnError) {
    const PrizeRow row{10, 0, 0, "number10"};
    EXPECT_THROW((void)winRateOf(millionKind(), row, 6000000), std::invalid_argument);
    EXPECT_EQ(winRateOf(halfMillionKind(), PrizeRow{10, 0, 7, "number10"}, 6000000), 7);
}

TEST(TicketKindTest, ConfigurationOfBothKinds) {
    struct Case {
        const TicketKind& kind;
        std::string scene;
        std::string mainDir;
        int price;
        bool hasBonus;
        int amountBonusMaximum;
    };
    const std::vector<Case> cases = {
        {millionKind(), "MillionLottery", "Sprites/MillionLottery/", 25, true, 500},
        {halfMillionKind(), "HalfMillionLottery", "Sprites/HalfMillionLottery/", 30, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        EXPECT_EQ(c.kind.sceneName, c.scene);
        EXPECT_EQ(c.kind.mainDir, c.mainDir);
        EXPECT_EQ(c.kind.price, c.price);
        EXPECT_EQ(c.kind.totalLotteries, 6000000);
        EXPECT_EQ(c.kind.totalNumbers, 6);
        EXPECT_EQ(c.kind.picsToWin, 3);
        EXPECT_EQ(c.kind.hasBonus, c.hasBonus);
        EXPECT_EQ(c.kind.amountBonusMaximum, c.amountBonusMaximum);
        EXPECT_EQ(c.kind.cellPositions.size(), static_cast<std::size_t>(c.kind.totalNumbers));
    }
}

// Cell numbers start at 1 while the lists start at 0, hence n - 1. Numbers 0 and 7 lie just
// outside and must throw rather than read past the positions. Coordinates are compared exactly,
// which works because 1.5 and the whole numbers have exact float forms.
TEST(TicketKindTest, CellPositionsOfBothKinds) {
    const std::vector<engine::Vec3> million = {{-1.5f, 2, 0}, {0, 2, 0}, {1.5f, 2, 0},
                                               {-1.5f, 0, 0}, {0, 0, 0}, {1.5f, 0, 0}};
    const std::vector<engine::Vec3> halfMillion = {{0, 2, 0},   {-1, 1, 0}, {1, 1, 0},
                                                   {-1, -1, 0}, {1, -1, 0}, {0, -2, 0}};
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(cellPosition(millionKind(), n), million[static_cast<std::size_t>(n - 1)]) << n;
        EXPECT_EQ(cellPosition(halfMillionKind(), n), halfMillion[static_cast<std::size_t>(n - 1)])
            << n;
    }
    EXPECT_THROW((void)cellPosition(millionKind(), 0), std::out_of_range);
    EXPECT_THROW((void)cellPosition(halfMillionKind(), 7), std::out_of_range);
    EXPECT_EQ(BONUS_CELL_POSITION, (engine::Vec3{0, -3, 0}));
}

// Amounts 500 and 150 are tiers of both tables, so a path that used the wrong kind's folder would
// show here.
TEST(TicketKindTest, ResourcePathsResolveInTheKindsOwnFolder) {
    EXPECT_EQ(coverResource(millionKind(), 1), "Sprites/MillionLottery/cover (1)");
    EXPECT_EQ(coverResource(halfMillionKind(), 6), "Sprites/HalfMillionLottery/cover (6)");
    EXPECT_EQ(bonusCoverResource(millionKind()), "Sprites/MillionLottery/coverBonus");
    EXPECT_EQ(nothingPictureResource(millionKind()), "Sprites/MillionLottery/numberNothing");
    // Same picture names, different folders.
    EXPECT_EQ(buildLottery(millionKind()).findAndRetuneWinAmount(500)->AmountPic(),
              "Sprites/MillionLottery/number500");
    EXPECT_EQ(buildLottery(halfMillionKind()).findAndRetuneWinAmount(500)->AmountPic(),
              "Sprites/HalfMillionLottery/number500");
    EXPECT_EQ(buildLottery(millionKind()).findAndRetuneWinAmount(150)->AmountPic(),
              "Sprites/MillionLottery/number150");
    EXPECT_EQ(buildLottery(halfMillionKind()).findAndRetuneWinAmount(150)->AmountPic(),
              "Sprites/HalfMillionLottery/number150");
    EXPECT_EQ(AMOUNT_TEMPLATE, "Prefabs/AmountP");
}

// Keys match by exact case, and an unknown or empty one gives nullopt instead of a default kind.
// Addresses are compared because the lookup must hand back the same object as the kind function,
// not an equal copy.
TEST(TicketKindTest, KindsAreNamedByTheirCommandLineKey) {
    EXPECT_EQ(parseTicketKind("million"), TicketKindId::Million);
    EXPECT_EQ(parseTicketKind("halfmillion"), TicketKindId::HalfMillion);
    EXPECT_EQ(parseTicketKind("Million"), std::nullopt);
    EXPECT_EQ(parseTicketKind(""), std::nullopt);
    EXPECT_EQ(&ticketKind(TicketKindId::Million), &millionKind());
    EXPECT_EQ(&ticketKind(TicketKindId::HalfMillion), &halfMillionKind());
}

} // namespace
