#pragma once
// The odds of a ticket kind: the chance of each tier from its prize table, and a tally of many
// tickets played through the real draw and layout, so the two can be set side by side.

#include "platform/core/Random.h"
#include "ticket/ScratchLottery.h"
#include "ticket/TicketKind.h"

#include <cstdint>
#include <vector>

// Chance that the ticket's number for a tier equals the tier's winning number: both take one of
// WinRate - 1 values (1 when the range holds a single value).
double matchChance(const WinAmount& tier);

// Chance of each tier being the result of a draw over the tiers paying at most `amountMaximum`,
// in table order; the first match wins, so a tier needs every earlier one to miss. Tiers that
// take no part get 0.
std::vector<double> resultChances(const ScratchLottery& table, int amountMaximum);

struct TierTally {
    int amount = 0;
    int winRate = 0;
    bool inBonus = false;
    std::int64_t mainCount = 0;
    double mainChance = 0.0;
    std::int64_t bonusCount = 0;
    double bonusChance = 0.0;
};

struct OddsTally {
    std::int64_t draws = 0;
    std::vector<TierTally> tiers; // table order
    std::int64_t mainWins = 0;
    std::int64_t bonusWins = 0;
    std::int64_t anyWins = 0;    // tickets that won the main draw, the bonus or both
    std::int64_t pointsPaid = 0; // main plus bonus over all tickets
    // Layouts whose pictures disagree with the result: a won picture not shown exactly
    // picsToWin times, another picture reaching picsToWin, or the top prize on a lost ticket.
    std::int64_t layoutFaults = 0;

    double mainWinChance() const;
    double bonusWinChance() const;
    double anyWinChance() const;
    // Points a ticket pays on average, main plus bonus, from the table's chances.
    double expectedPointsPerTicket() const;
};

// Plays `draws` tickets of the kind in the game's order: main winning numbers, main draw, main
// layout, then (for a kind with a bonus) bonus winning numbers, bonus draw and bonus cell.
OddsTally tallyTickets(const TicketKind& kind, std::int64_t draws, engine::RandomSource& random);
