#pragma once
// The lines of the win panel beside the total: how the win splits between the main game and
// the bonus cell, and the new balance as it counts up from the old one.

#include <cstdint>
#include <string>

// "Main game 25 + Bonus 50 QX points"; a kind without a bonus cell shows the main game alone.
std::string winSplitText(int amountWon, int amountWonBonus, bool hasBonus);

// "Balance 475 QX points".
std::string balanceText(std::int32_t balance);

// The balance shown `elapsed` seconds into a count from `from` to `to` that takes `duration`:
// it rises evenly, never passes `to` and reaches it at `duration`.
std::int32_t countedBalance(std::int32_t from, std::int32_t to, float elapsed, float duration);
