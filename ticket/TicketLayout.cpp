/*
 * Decides which picture lies under which cover, as plain data and without touching the scene. A
 * won ticket gets its winning pictures first and fillers in the cells left over; a lost ticket
 * gets fillers throughout. Both go through drawFillerPosition, which caps how often a picture
 * repeats, so that fillers never form a win of three. Randomness comes solely from the source
 * passed in, so the same numbers give the same layout. Impossible requests and a source that never
 * yields a usable number end in an exception.
 */
#include "ticket/TicketLayout.h"

#include <optional>
#include <stdexcept>
#include <utility>

namespace {

// Every rejection loop here ends quickly with a fair source (at worst two draws in five are
// refused); a source that keeps repeating a refused number must not hang the scene.
constexpr int MAX_DRAWS_PER_CHOICE = 10000;

// Draws from a up to but not including b until `accept` agrees. `choice` only names the thing
// being drawn in the error text.
template <typename Accept>
int drawAccepted(engine::RandomSource& random, int a, int b, Accept accept, const char* choice) {
    for (int attempt = 0; attempt < MAX_DRAWS_PER_CHOICE; ++attempt) {
        const int value = random.range(a, b);
        if (accept(value)) {
            return value;
        }
    }
    throw std::runtime_error(std::string("the random source gave no acceptable ") + choice +
                             " in " + std::to_string(MAX_DRAWS_PER_CHOICE) + " draws");
}

// Looks an amount up in the table and returns its tier by value; `what` tells the reader of the
// error which amount was wrong.
WinAmount tierOf(const ScratchLottery& table, int amount, const char* what) {
    std::optional<WinAmount> tier = table.findAndRetuneWinAmount(amount);
    if (!tier) {
        throw std::invalid_argument(std::string(what) + " " + std::to_string(amount) +
                                    " is no tier of the prize table");
    }
    return *std::move(tier);
}

// The name joins number and suffix without a separator: cell 3 showing 100 on a won ticket is
// "Amount3100", while on a lost Million ticket the suffix is the table position, giving
// "Amount38".
CellPlan mainCell(const TicketKind& kind, int n, const WinAmount& tier, const std::string& suffix) {
    CellPlan cell;
    cell.name = "Amount" + std::to_string(n) + suffix;
    cell.id = n;
    cell.amount = tier.Amount();
    cell.pictureResource = tier.AmountPic();
    cell.coverResource = coverResource(kind, n);
    cell.position = cellPosition(kind, n);
    return cell;
}

// Fillers and lost pictures come from positions 1 to Size - 1: the top prize only ever shows on a
// ticket that won it.
int drawFillerPosition(const ScratchLottery& table, engine::RandomSource& random,
                       const std::vector<int>& placed, std::optional<int> refusedAmount) {
    return drawAccepted(
        random, 1, table.Size(),
        [&](int position) {
            // The cap is on amounts already placed: with one 50 down a second is accepted, with
            // two a third is refused. An empty refusedAmount equals no amount, so a lost ticket
            // refuses none on that ground.
            const int amount = table.GetAmount(position).Amount();
            return amount != refusedAmount &&
                   checkHowManeTimesExists(placed, amount) < MAX_FILLER_APPEARANCES;
        },
        "filler picture");
}

void requireCells(const TicketKind& kind) {
    // Cell numbers are single digits: the cell name's suffix starts at its eighth character.
    if (kind.totalNumbers < 1 || kind.totalNumbers > 9) {
        throw std::invalid_argument("a ticket needs 1 to 9 main cells, not " +
                                    std::to_string(kind.totalNumbers));
    }
}

} // namespace

int checkHowManeTimesExists(const std::vector<int>& amountList, int amountTobeChecked) {
    int count = 0;
    for (const int amount : amountList) {
        if (amount == amountTobeChecked) {
            ++count;
        }
    }
    return count;
}

std::vector<CellPlan> planMainNumbersWin(const TicketKind& kind, const ScratchLottery& table,
                                         int amountWon, engine::RandomSource& random) {
    requireCells(kind);
    // 0 marks a free cell below, so a won amount of 0 could not be told from an empty one.
    if (amountWon == 0) {
        throw std::invalid_argument("a won layout needs a won amount, not 0");
    }
    const WinAmount wonTier = tierOf(table, amountWon, "won amount");
    // The winning pictures go among the first totalNumbers - 1 cells; the last cell always
    // shows a filler.
    const int winningCells = kind.totalNumbers - 1;
    // Without enough cells the search for a free one could not succeed and would run through all
    // its draws before failing. With six cells and picsToWin 3, three of the first five are taken.
    if (kind.picsToWin < 1 || kind.picsToWin > winningCells) {
        throw std::invalid_argument("cannot place " + std::to_string(kind.picsToWin) +
                                    " winning pictures among " + std::to_string(winningCells) +
                                    " cells");
    }

    std::vector<int> cells(static_cast<std::size_t>(kind.totalNumbers), 0);
    for (int placed = 0; placed < kind.picsToWin; ++placed) {
        const int index = drawAccepted(
            random, 0, winningCells, [&](int i) { return cells[static_cast<std::size_t>(i)] == 0; },
            "free cell");
        cells[static_cast<std::size_t>(index)] = wonTier.Amount();
    }
    // The winning pictures must be in place before this loop, since it fills whatever is still 0.
    // `cells` is updated as it goes, so each draw counts the fillers before it. A 100 win might go
    // from {0, 100, 0, 100, 100, 0} to {50, 100, 25, 100, 100, 50}. Refusing the won amount keeps
    // it at exactly picsToWin cells.
    for (int& cell : cells) {
        if (cell == 0) {
            cell = table.GetAmount(drawFillerPosition(table, random, cells, amountWon)).Amount();
        }
    }

    std::vector<CellPlan> plan;
    for (int n = 1; n <= kind.totalNumbers; ++n) {
        const int amount = cells[static_cast<std::size_t>(n - 1)];
        // Just the amounts were kept, so the tier is looked up again to get its picture.
        plan.push_back(
            mainCell(kind, n, tierOf(table, amount, "cell amount"), std::to_string(amount)));
    }
    return plan;
}

std::vector<CellPlan> planMainNumbersNoWin(const TicketKind& kind, const ScratchLottery& table,
                                           engine::RandomSource& random) {
    requireCells(kind);
    // Holds amounts, not table positions, because the repeat cap compares amounts.
    std::vector<int> placed;
    std::vector<CellPlan> plan;
    for (int n = 1; n <= kind.totalNumbers; ++n) {
        const int position = drawFillerPosition(table, random, placed, std::nullopt);
        const WinAmount& tier = table.GetAmount(position);
        placed.push_back(tier.Amount());
        plan.push_back(mainCell(kind, n, tier, std::to_string(position)));
    }
    return plan;
}

std::vector<CellPlan> planMainNumbers(const TicketKind& kind, const ScratchLottery& table,
                                      int amountWon, engine::RandomSource& random) {
    return amountWon != 0 ? planMainNumbersWin(kind, table, amountWon, random)
                          : planMainNumbersNoWin(kind, table, random);
}

// Uses no random numbers: the bonus draw has already settled the amount. A non-zero amount is
// checked against the table but not against the kind's amountBonusMaximum, which is left to the
// caller.
CellPlan planBonusCell(const TicketKind& kind, const ScratchLottery& table, int amountWonBonus) {
    CellPlan cell;
    cell.name = BONUS_CELL_NAME;
    cell.coverResource = bonusCoverResource(kind);
    cell.position = BONUS_CELL_POSITION;
    if (amountWonBonus != 0) {
        cell.id = BONUS_CELL_ID_WON;
        cell.amount = amountWonBonus;
        cell.pictureResource = tierOf(table, amountWonBonus, "bonus amount").AmountPic();
    } else {
        // The amount stays at its default 0, which marks a bonus cell that won nothing.
        cell.id = BONUS_CELL_ID_LOST;
        cell.pictureResource = nothingPictureResource(kind);
    }
    return cell;
}
