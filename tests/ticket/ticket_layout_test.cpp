/*
 * Pins how the cells of a ticket are planned, first with scripted draws that can be traced by
 * hand, then with 10000 seeds per kind checked against general rules. A won layout draws three
 * cells for the won picture and then fills the others in cell order; a lost layout only fills.
 * Fillers are drawn by table position from 1 to 10, which leaves out the top prize at position 0,
 * and are drawn again when a picture would reach three. Where a test checks the recorded bounds,
 * the order and number of draws matter as much as the resulting cells.
 */
#include "ticket/TicketLayout.h"

#include "ScriptedRandom.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bounds = std::vector<std::pair<int, int>>;

std::vector<std::string> namesOf(const std::vector<CellPlan>& plan) {
    std::vector<std::string> names;
    for (const CellPlan& cell : plan) {
        names.push_back(cell.name);
    }
    return names;
}

std::map<int, int> pictureCounts(const std::vector<CellPlan>& plan) {
    std::map<int, int> counts;
    for (const CellPlan& cell : plan) {
        ++counts[cell.amount];
    }
    return counts;
}

// GoogleTest builds a new fixture object for each test, so the tables are rebuilt every time;
// const keeps a test from changing them midway.
class TicketLayoutTest : public ::testing::Test {
protected:
    const ScratchLottery million = buildLottery(millionKind());
    const ScratchLottery halfMillion = buildLottery(halfMillionKind());
};

TEST(CheckHowManeTimesExistsTest, CountsEqualEntries) {
    struct Case {
        std::vector<int> list;
        int amount;
        int count;
    };
    const std::vector<Case> cases = {
        {{}, 25, 0},        {{25}, 25, 1},         {{50, 25, 100, 25}, 25, 2},
        {{50, 100}, 25, 0}, {{25, 25, 25}, 25, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(checkHowManeTimesExists(c.list, c.amount), c.count);
    }
}

TEST_F(TicketLayoutTest, WonLayoutPlacesTheWinningPicturesThenFillsInCellOrder) {
    ScriptedRandom random({
        1, 1, 3, 4, // cells 2, (2 again), 4, 5 take 500
        4,          // cell 1: position 4 is the won 500, drawn again
        10,         // cell 1: 25
        10,         // cell 3: 25
        10,         // cell 6: a third 25 is refused
        9,          // cell 6: 50
    });
    const std::vector<CellPlan> plan = planMainNumbersWin(millionKind(), million, 500, random);
    // Upper bounds are exclusive: {0, 5} yields 0 to 4, meaning cells 1 to 5, and {1, 11} yields
    // table positions 1 to 10. A refused draw uses up a number too, so four placement draws set
    // three cells and five filler draws set the other three.
    EXPECT_EQ(
        random.bounds(),
        (Bounds{{0, 5}, {0, 5}, {0, 5}, {0, 5}, {1, 11}, {1, 11}, {1, 11}, {1, 11}, {1, 11}}));
    EXPECT_TRUE(random.exhausted());
    // A name is "Amount", the cell number and the amount run together: "Amount2500" is cell 2
    // showing 500.
    EXPECT_EQ(namesOf(plan), (std::vector<std::string>{"Amount125", "Amount2500", "Amount325",
                                                       "Amount4500", "Amount5500", "Amount650"}));
    ASSERT_EQ(plan.size(), 6u);
    EXPECT_EQ(plan[1].pictureResource, "Sprites/MillionLottery/number500");
    EXPECT_EQ(plan[5].pictureResource, "Sprites/MillionLottery/number50");
    for (int n = 1; n <= 6; ++n) {
        const CellPlan& cell = plan[static_cast<std::size_t>(n - 1)];
        EXPECT_EQ(cell.id, n);
        EXPECT_EQ(cell.coverResource, "Sprites/MillionLottery/cover (" + std::to_string(n) + ")");
        EXPECT_EQ(cell.position, cellPosition(millionKind(), n));
    }
}

TEST_F(TicketLayoutTest, WonTopPrizeShowsItsPictureAndFillersSkipOnlyIt) {
    // 0, 1, 2 put the won picture in cells 1 to 3. Position 1 (25000) then fills cells 4 and 5 and
    // is refused for cell 6 as a third copy, so 2 gives that cell 5000.
    ScriptedRandom random({0, 1, 2, 1, 1, 1, 2});
    const std::vector<CellPlan> plan =
        planMainNumbersWin(halfMillionKind(), halfMillion, 500000, random);
    EXPECT_EQ(namesOf(plan),
              (std::vector<std::string>{"Amount1500000", "Amount2500000", "Amount3500000",
                                        "Amount425000", "Amount525000", "Amount65000"}));
    EXPECT_EQ(plan[0].pictureResource, "Sprites/HalfMillionLottery/number500000");
    EXPECT_EQ(plan[5].coverResource, "Sprites/HalfMillionLottery/cover (6)");
    EXPECT_EQ(plan[5].position, (engine::Vec3{0, -2, 0}));
}

TEST_F(TicketLayoutTest, LostLayoutNamesCellsByTablePosition) {
    ScriptedRandom random({
        9, 9,     // cells 1, 2: 50
        9, 8,     // cell 3: a third 50 is refused, then 100
        10,       // cell 4: 25
        10,       // cell 5: 25
        10, 9, 1, // cell 6: 25 and 50 are full, then 100000
    });
    const std::vector<CellPlan> plan = planMainNumbersNoWin(millionKind(), million, random);
    // Nine draws for six cells: the three refused numbers cost one more draw apiece.
    EXPECT_EQ(random.bounds(), Bounds(9, {1, 11}));
    // On a lost layout the suffix is the table position, not the amount: "Amount410" is cell 4 at
    // position 10, which shows 25.
    EXPECT_EQ(namesOf(plan), (std::vector<std::string>{"Amount19", "Amount29", "Amount38",
                                                       "Amount410", "Amount510", "Amount61"}));
    EXPECT_EQ(plan[3].amount, 25);
    EXPECT_EQ(plan[3].pictureResource, "Sprites/MillionLottery/number25");
    EXPECT_EQ(plan[5].pictureResource, "Sprites/MillionLottery/number100000");
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(plan[static_cast<std::size_t>(n - 1)].id, n);
    }
}

TEST_F(TicketLayoutTest, LostHalfMillionCellsLieOnItsPositions) {
    ScriptedRandom random({1, 2, 3, 4, 5, 6});
    const std::vector<CellPlan> plan = planMainNumbersNoWin(halfMillionKind(), halfMillion, random);
    const std::vector<engine::Vec3> positions = {{0, 2, 0},   {-1, 1, 0}, {1, 1, 0},
                                                 {-1, -1, 0}, {1, -1, 0}, {0, -2, 0}};
    ASSERT_EQ(plan.size(), positions.size());
    for (std::size_t i = 0; i < plan.size(); ++i) {
        EXPECT_EQ(plan[i].position, positions[i]) << i;
    }
    EXPECT_EQ(plan[3].name, "Amount44");
    EXPECT_EQ(plan[3].pictureResource, "Sprites/HalfMillionLottery/number350");
}

// Result 0 means a loss. The suffix of cell 1 tells the layouts apart: 1 is a table position, 25
// the won amount.
TEST_F(TicketLayoutTest, PlanMainNumbersPicksTheLayoutByTheResult) {
    ScriptedRandom lost({1, 2, 3, 4, 5, 6});
    EXPECT_EQ(planMainNumbers(millionKind(), million, 0, lost)[0].name, "Amount11");
    ScriptedRandom won({0, 1, 2, 5, 5, 6});
    EXPECT_EQ(planMainNumbers(millionKind(), million, 25, won)[0].name, "Amount125");
}

// The bonus cell keeps its name either way; the id carries the outcome, 999 for a win and 9 for
// none, and a loss shows the kind's nothing picture with amount 0.
TEST_F(TicketLayoutTest, BonusCellForAWinAndForNone) {
    const CellPlan won = planBonusCell(millionKind(), million, 250);
    EXPECT_EQ(won.name, "AmountBonus");
    EXPECT_EQ(won.id, 999);
    EXPECT_EQ(won.amount, 250);
    EXPECT_EQ(won.pictureResource, "Sprites/MillionLottery/number250");
    EXPECT_EQ(won.coverResource, "Sprites/MillionLottery/coverBonus");
    EXPECT_EQ(won.position, (engine::Vec3{0, -3, 0}));

    const CellPlan lost = planBonusCell(millionKind(), million, 0);
    EXPECT_EQ(lost.name, "AmountBonus");
    EXPECT_EQ(lost.id, 9);
    EXPECT_EQ(lost.amount, 0);
    EXPECT_EQ(lost.pictureResource, "Sprites/MillionLottery/numberNothing");
    EXPECT_EQ(lost.coverResource, "Sprites/MillionLottery/coverBonus");
    EXPECT_EQ(lost.position, (engine::Vec3{0, -3, 0}));
}

// 30 is a prize of the half-million table only, and 0 stands for no win, so neither may enter a
// won layout of the million kind. planBonusCell accepts 0 but not 30.
TEST_F(TicketLayoutTest, AmountsOutsideTheTableAreRefusedClearly) {
    ScriptedRandom random({});
    EXPECT_THROW((void)planMainNumbersWin(millionKind(), million, 30, random),
                 std::invalid_argument);
    EXPECT_THROW((void)planMainNumbersWin(millionKind(), million, 0, random),
                 std::invalid_argument);
    EXPECT_THROW((void)planBonusCell(millionKind(), million, 30), std::invalid_argument);
    // The refusal must come before the first draw, so a bad amount leaves the random sequence
    // untouched.
    EXPECT_TRUE(random.bounds().empty());
}

// A source stuck on one number must end the layout with an error, not hang it.
class StuckRandom final : public engine::RandomSource {
public:
    explicit StuckRandom(int value) : value_(value) {}
    // Ignores the requested bounds, so a test must pick a value that lies inside them.
    int range(int, int) override { return value_; }

private:
    int value_;
};

TEST_F(TicketLayoutTest, AStuckRandomSourceEndsTheLayoutWithAnError) {
    // Position 10 fills cells 1 and 2 with 25, after which cell 3 refuses it for good.
    StuckRandom stuck(10);
    EXPECT_THROW((void)planMainNumbersNoWin(millionKind(), million, stuck), std::runtime_error);
    // Index 0 puts the won picture in cell 1 and then keeps hitting that taken cell.
    StuckRandom stuckCell(0);
    EXPECT_THROW((void)planMainNumbersWin(millionKind(), million, 25, stuckCell),
                 std::runtime_error);
}

// Checks common to every main layout: ids 1 to 6 in order, names "Amount" + id + suffix, the
// kind's covers and positions, all distinct.
void expectWellFormedCells(const TicketKind& kind, const std::vector<CellPlan>& plan) {
    ASSERT_EQ(plan.size(), static_cast<std::size_t>(kind.totalNumbers));
    std::set<std::string> names;
    std::set<std::pair<float, float>> positions;
    for (int n = 1; n <= kind.totalNumbers; ++n) {
        const CellPlan& cell = plan[static_cast<std::size_t>(n - 1)];
        ASSERT_EQ(cell.id, n);
        // Seven characters are "Amount" plus one digit, which holds only while cell numbers stay
        // below 10.
        ASSERT_EQ(cell.name.substr(0, 7), "Amount" + std::to_string(n));
        ASSERT_EQ(cell.coverResource, coverResource(kind, n));
        ASSERT_EQ(cell.position, cellPosition(kind, n));
        names.insert(cell.name);
        // Cells that differ only in z count as the same place here.
        positions.insert({cell.position.x, cell.position.y});
    }
    ASSERT_EQ(names.size(), plan.size());
    ASSERT_EQ(positions.size(), plan.size());
}

TEST_F(TicketLayoutTest, WonLayoutsOverManySeedsShowExactlyOneTriple) {
    for (const TicketKind* kind : {&millionKind(), &halfMillionKind()}) {
        const ScratchLottery table = buildLottery(*kind);
        for (std::uint64_t seed = 0; seed < 10000; ++seed) {
            SCOPED_TRACE(std::string(kind->name) + " seed " + std::to_string(seed));
            engine::SeededRandom random(seed);
            // seed % 11 walks through the eleven tiers, so over 10000 seeds each is won at least
            // 909 times, the top prize included.
            const WinAmount& wonTier = table.GetAmount(static_cast<int>(seed % 11));
            const std::vector<CellPlan> plan =
                planMainNumbersWin(*kind, table, wonTier.Amount(), random);
            expectWellFormedCells(*kind, plan);

            const std::map<int, int> counts = pictureCounts(plan);
            // Exactly three, not at least three; at() throws if the won picture is absent.
            ASSERT_EQ(counts.at(wonTier.Amount()), kind->picsToWin);
            for (const auto& [amount, count] : counts) {
                if (amount != wonTier.Amount()) {
                    ASSERT_LT(count, kind->picsToWin) << amount;
                    // Even as a single filler the top prize must not appear when something else
                    // was won.
                    ASSERT_NE(amount, table.GetAmount(0).Amount());
                }
            }
            // The last cell never shows the won picture.
            ASSERT_NE(plan.back().amount, wonTier.Amount());
            const std::string wonSuffix = std::to_string(wonTier.Amount());
            for (const CellPlan& cell : plan) {
                ASSERT_EQ(cell.name.substr(7), std::to_string(cell.amount));
                ASSERT_EQ(cell.pictureResource,
                          table.findAndRetuneWinAmount(cell.amount)->AmountPic());
                ASSERT_EQ(cell.amount == wonTier.Amount(), cell.name.substr(7) == wonSuffix);
            }
        }
    }
}

TEST_F(TicketLayoutTest, LostLayoutsOverManySeedsShowNoTripleAndNoTopPrize) {
    for (const TicketKind* kind : {&millionKind(), &halfMillionKind()}) {
        const ScratchLottery table = buildLottery(*kind);
        // Gathers pictures across the seeds of one kind; declared inside the loop so that the
        // other kind can't fill its gaps.
        std::set<int> seen;
        for (std::uint64_t seed = 0; seed < 10000; ++seed) {
            SCOPED_TRACE(std::string(kind->name) + " seed " + std::to_string(seed));
            engine::SeededRandom random(seed);
            const std::vector<CellPlan> plan = planMainNumbersNoWin(*kind, table, random);
            expectWellFormedCells(*kind, plan);

            const std::map<int, int> counts = pictureCounts(plan);
            // Six cells with at most two alike need at least three different pictures.
            ASSERT_GE(counts.size(), 3u);
            for (const auto& [amount, count] : counts) {
                ASSERT_LT(count, kind->picsToWin) << amount;
                ASSERT_NE(amount, table.GetAmount(0).Amount());
                seen.insert(amount);
            }
            for (const CellPlan& cell : plan) {
                // The suffix is read as a table position and checked against the tier there. It
                // can be two digits long, so substr takes the rest of the name.
                const int position = std::stoi(cell.name.substr(7));
                ASSERT_GE(position, 1);
                ASSERT_LE(position, 10);
                ASSERT_EQ(table.GetAmount(position).Amount(), cell.amount);
                ASSERT_EQ(cell.pictureResource, table.GetAmount(position).AmountPic());
            }
        }
        // Every tier but the top prize turns up somewhere.
        EXPECT_EQ(seen.size(), 10u) << kind->name;
    }
}

} // namespace
