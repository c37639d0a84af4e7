/*
 * Turns a ticket kind into its odds sheet and formats the figures as text. oddsSheet builds the
 * prize table afresh, asks for the chance of each result, and sums chances and average points over
 * the main draw and then, if the kind has one, the bonus.
 */
#include "ticket/OddsSheet.h"

#include "ticket/OutcomeDraw.h"
#include "ticket/TicketOdds.h"

#include <cmath>
#include <cstdio>
#include <limits>

OddsSheet oddsSheet(const TicketKind& kind) {
    const ScratchLottery table = buildLottery(kind);
    OddsSheet sheet;
    sheet.kindName = std::string(kind.name);
    sheet.price = kind.price;
    sheet.hasBonus = kind.hasBonus;

    // No int amount exceeds this cap, so it shuts no tier out of the main draw.
    const std::vector<double> main = resultChances(table, std::numeric_limits<int>::max());
    for (int i = 0; i < table.Size(); ++i) {
        const double chance = main[static_cast<std::size_t>(i)];
        sheet.mainPrizes.push_back({table.GetAmount(i).Amount(), chance});
        // A draw stops at its first match, so two prizes never come from one draw and their
        // chances can simply be added.
        sheet.anyMainPrize += chance;
        sheet.expectedPoints += chance * table.GetAmount(i).Amount();
    }
    if (kind.hasBonus) {
        const std::vector<double> bonus = resultChances(table, kind.amountBonusMaximum);
        for (int i = 0; i < table.Size(); ++i) {
            // Tiers above the cap get no line, yet i stays the table position that indexes bonus.
            if (!takesPartInBonus(table.GetAmount(i), kind.amountBonusMaximum)) {
                continue;
            }
            const double chance = bonus[static_cast<std::size_t>(i)];
            sheet.bonusPrizes.push_back({table.GetAmount(i).Amount(), chance});
            sheet.anyBonusPrize += chance;
            sheet.expectedPoints += chance * table.GetAmount(i).Amount();
        }
    }
    return sheet;
}

std::string groupedDigits(long long value) {
    // Negating as unsigned also works for the lowest long long, whose positive value does not fit
    // the signed type.
    const unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                                   : static_cast<unsigned long long>(value);
    const std::string digits = std::to_string(magnitude);
    std::string grouped = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where a multiple of three digits remains: 1000000 has 7 digits, so
        // before i = 1 and i = 4.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped.push_back(',');
        }
        grouped.push_back(digits[i]);
    }
    return grouped;
}

std::string oneIn(double chance) {
    // Written as a negation so that NaN also ends here.
    if (!(chance > 0.0)) {
        return "never";
    }
    const double n = 1.0 / chance;
    // From 99.95 on, one decimal would round to "100.0", so whole numbers take over: 99.96 gives
    // "1 in 100".
    if (n >= 99.95) {
        return "1 in " + groupedDigits(std::llround(n));
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "1 in %.1f", n);
    return buffer;
}

std::string percentText(double share, int decimals) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f %%", decimals, 100.0 * share);
    return buffer;
}
