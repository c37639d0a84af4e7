#pragma once
// What a player is told about a ticket kind's chances before buying: for each prize the chance
// of it being the ticket's main prize, the chance of any main prize, the bonus cell's table
// likewise, and the points a ticket pays back on average as a share of its price. Worked out
// from the kind's prize table and the draw's rules every time, never kept as figures.

#include "ticket/TicketKind.h"

#include <string>
#include <vector>

struct OddsLine {
    int amount = 0;
    double chance = 0.0; // of this prize being the result of its draw
};

struct OddsSheet {
    std::string kindName;
    int price = 0;
    std::vector<OddsLine> mainPrizes; // table order
    double anyMainPrize = 0.0;
    bool hasBonus = false;
    std::vector<OddsLine> bonusPrizes; // the tiers that take part in the bonus draw
    double anyBonusPrize = 0.0;
    double expectedPoints = 0.0; // main plus bonus, per ticket
    // Average points paid back per point spent (1.0 is the price).
    double payback() const { return price > 0 ? expectedPoints / price : 0.0; }
};

OddsSheet oddsSheet(const TicketKind& kind);

// "1 in 600,000"; below 100 with one decimal ("1 in 5.9"); "never" for no chance.
std::string oneIn(double chance);
// "31.67 %" with the given decimals.
std::string percentText(double share, int decimals);
// 1000000 as "1,000,000".
std::string groupedDigits(long long value);
