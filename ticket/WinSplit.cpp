/*
 * Words the win panel's lines and works out the balance to show mid-count, rising or falling.
 */
#include "ticket/WinSplit.h"

#include <cmath>

std::string winSplitText(int amountWon, int amountWonBonus, bool hasBonus) {
    std::string line = "Main game " + std::to_string(amountWon);
    if (hasBonus) {
        line += " + Bonus " + std::to_string(amountWonBonus);
    }
    return line + " QX points";
}

std::string balanceText(std::int32_t balance) {
    return "Balance " + std::to_string(balance) + " QX points";
}

std::int32_t countedBalance(std::int32_t from, std::int32_t to, float elapsed, float duration) {
    // Negated so that a NaN time also ends the count at `to`.
    if (!(elapsed < duration) || duration <= 0.0f) {
        return to;
    }
    if (elapsed <= 0.0f) {
        return from;
    }
    const double share = static_cast<double>(elapsed) / static_cast<double>(duration);
    // Widening to double before subtracting keeps far-apart balances from overflowing.
    const double shown = static_cast<double>(from) + (static_cast<double>(to) - from) * share;
    // Rounds back towards `from`: halfway, 100 to 103 shows 101 and 103 to 100 shows 102.
    return static_cast<std::int32_t>(to >= from ? std::floor(shown) : std::ceil(shown));
}
