/*
 * Keeps a ticket kind's prize tiers in the order they were added and finds them by position or by
 * amount.
 */
#include "ticket/ScratchLottery.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

void ScratchLottery::AddAmount(WinAmount winAmount) {
    amounts.push_back(std::move(winAmount));
}

const WinAmount& ScratchLottery::GetAmount(int position) const {
    // An empty table has Size() 0, so even position 0 throws.
    if (position < 0 || position >= Size()) {
        throw std::out_of_range("prize table position " + std::to_string(position) +
                                " is outside 0 to " + std::to_string(Size() - 1));
    }
    return amounts[static_cast<std::size_t>(position)];
}

// Retunes nothing: the result is a copy, so changing it leaves the table as it is.
std::optional<WinAmount> ScratchLottery::findAndRetuneWinAmount(int amount) const {
    const auto found = std::find_if(amounts.begin(), amounts.end(),
                                    [amount](const WinAmount& w) { return w.Amount() == amount; });
    if (found == amounts.end()) {
        return std::nullopt;
    }
    return *found;
}
