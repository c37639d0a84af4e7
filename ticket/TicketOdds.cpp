/*
 * Works out the chances of each prize and plays many simulated tickets to set real counts beside
 * them. The chances come from the table's win rates alone; the counts come from running the draw
 * and layout functions with the given random source. Both land in one OddsTally whose tiers follow
 * the table's order, so a draw's position indexes its tier directly. Every simulated layout is
 * also compared with the result it should show.
 */
#include "ticket/TicketOdds.h"

#include "ticket/OutcomeDraw.h"
#include "ticket/TicketLayout.h"

#include <limits>
#include <map>

namespace {

// As a maximum this excludes no tier, which makes resultChances describe the main draw.
constexpr int EVERY_AMOUNT = std::numeric_limits<int>::max();

// The won amount must fill exactly picsToWin cells, and any other amount must stay below that and
// not be the top prize. For a 100 win, three 100s, two 50s and a 25 agree; four 100s do not.
bool layoutAgrees(const std::vector<CellPlan>& cells, int amountWon, int topPrize, int picsToWin) {
    std::map<int, int> counts;
    for (const CellPlan& cell : cells) {
        ++counts[cell.amount];
    }
    for (const auto& [amount, count] : counts) {
        if (amount == amountWon) {
            if (count != picsToWin) {
                return false;
            }
        } else if (count >= picsToWin || amount == topPrize) {
            return false;
        }
    }
    // The loop cannot notice a won amount that is missing from the cells altogether, so its
    // presence is checked here.
    return amountWon == 0 || counts.count(amountWon) == 1;
}

} // namespace

// A rate of 5 gives 1/4 and a rate of 3 gives 1/2. Rates up to 2 count as certain, which also
// keeps a rate of 1 from dividing by zero.
double matchChance(const WinAmount& tier) {
    return tier.WinRate() <= 2 ? 1.0 : 1.0 / static_cast<double>(tier.WinRate() - 1);
}

// Tiers are tried in table order and the first match wins, so a tier's chance is its own match
// chance times that of all earlier ones missing. Match chances of 1/2 and 1/4 give 0.5 and 0.125.
std::vector<double> resultChances(const ScratchLottery& table, int amountMaximum) {
    std::vector<double> chances;
    double allMissed = 1.0;
    for (const WinAmount& tier : table.GetAmounts()) {
        if (tier.Amount() > amountMaximum) {
            // The zero keeps the list aligned with table positions; allMissed is untouched, as a
            // tier outside the draw cannot take a win from later ones.
            chances.push_back(0.0);
            continue;
        }
        const double p = matchChance(tier);
        chances.push_back(allMissed * p);
        allMissed *= 1.0 - p;
    }
    return chances;
}

// Plain addition is right because one draw pays at most one tier.
double OddsTally::mainWinChance() const {
    double sum = 0.0;
    for (const TierTally& tier : tiers) {
        sum += tier.mainChance;
    }
    return sum;
}

double OddsTally::bonusWinChance() const {
    double sum = 0.0;
    for (const TierTally& tier : tiers) {
        sum += tier.bonusChance;
    }
    return sum;
}

double OddsTally::anyWinChance() const {
    // The two draws use separate numbers, so they are independent.
    return 1.0 - (1.0 - mainWinChance()) * (1.0 - bonusWinChance());
}

// Averages add up even when both draws pay. The ticket's price is not subtracted.
double OddsTally::expectedPointsPerTicket() const {
    double sum = 0.0;
    for (const TierTally& tier : tiers) {
        sum += tier.amount * (tier.mainChance + tier.bonusChance);
    }
    return sum;
}

// With draws at 0 or below, the chances are still filled in and no ticket is played.
OddsTally tallyTickets(const TicketKind& kind, std::int64_t draws, engine::RandomSource& random) {
    const ScratchLottery table = buildLottery(kind);
    const std::vector<double> mainChances = resultChances(table, EVERY_AMOUNT);
    const std::vector<double> bonusChances =
        kind.hasBonus ? resultChances(table, kind.amountBonusMaximum)
                      : std::vector<double>(static_cast<std::size_t>(table.Size()), 0.0);

    OddsTally tally;
    for (int i = 0; i < table.Size(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        TierTally tier;
        tier.amount = table.GetAmount(i).Amount();
        tier.winRate = table.GetAmount(i).WinRate();
        tier.inBonus =
            kind.hasBonus && takesPartInBonus(table.GetAmount(i), kind.amountBonusMaximum);
        tier.mainChance = mainChances[at];
        tier.bonusChance = bonusChances[at];
        tally.tiers.push_back(tier);
    }
    const int topPrize = table.GetAmount(0).Amount();

    for (std::int64_t ticket = 0; ticket < draws; ++ticket) {
        const std::vector<WinningLotteries> winning = drawWinningLotteries(table, random);
        const DrawResult main = drawWinningAmount(table, winning, random);
        // Takes numbers from the same source as the draws, so moving this step changes every later
        // result of a seeded run.
        const std::vector<CellPlan> cells = planMainNumbers(kind, table, main.amount, random);
        if (!layoutAgrees(cells, main.amount, topPrize, kind.picsToWin)) {
            ++tally.layoutFaults;
        }
        bool bonusWon = false;
        if (kind.hasBonus) {
            const std::vector<WinningLotteries> bonusWinning =
                drawWinningLotteriesBonus(table, kind.amountBonusMaximum, random);
            const DrawResult bonus =
                drawWinningAmountBonus(table, kind.amountBonusMaximum, bonusWinning, random);
            const CellPlan bonusCell = planBonusCell(kind, table, bonus.amount);
            if (bonusCell.id != (bonus.won() ? BONUS_CELL_ID_WON : BONUS_CELL_ID_LOST)) {
                ++tally.layoutFaults;
            }
            if (bonus.won()) {
                bonusWon = true;
                ++tally.bonusWins;
                ++tally.tiers[static_cast<std::size_t>(bonus.position)].bonusCount;
                tally.pointsPaid += bonus.amount;
            }
        }
        if (main.won()) {
            ++tally.mainWins;
            ++tally.tiers[static_cast<std::size_t>(main.position)].mainCount;
            tally.pointsPaid += main.amount;
        }
        // A ticket that wins both draws counts once here, though it raised both win counts and
        // paid both amounts.
        if (main.won() || bonusWon) {
            ++tally.anyWins;
        }
        ++tally.draws;
    }
    return tally;
}
