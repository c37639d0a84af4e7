#pragma once
// The prize table of one ticket kind: its tiers in table order, highest amount first.
// The table order is the draw's tie-break, and an amount names exactly one tier.

#include "ticket/WinAmount.h"

#include <optional>
#include <vector>

class ScratchLottery {
public:
    ScratchLottery() = default;

    // Appends a tier at the end of the table.
    void AddAmount(WinAmount winAmount);
    // The tier at a 0-based position; throws std::out_of_range outside 0 to Size() - 1.
    const WinAmount& GetAmount(int position) const;
    // The tiers themselves, in table order.
    const std::vector<WinAmount>& GetAmounts() const { return amounts; }
    int Size() const { return static_cast<int>(amounts.size()); }
    // The first tier in table order paying `amount`, or none.
    std::optional<WinAmount> findAndRetuneWinAmount(int amount) const;

    // Kept with the table for completeness; the draw reads the kind's own copies.
    int TotalLotteries() const { return totalLotteries; }
    void SetTotalLotteries(int value) { totalLotteries = value; }
    bool Bonus() const { return bonus; }
    void SetBonus(bool value) { bonus = value; }
    int BonusMaximum() const { return bonusMaximum; }
    void SetBonusMaximum(int value) { bonusMaximum = value; }

private:
    int totalLotteries = 0;
    bool bonus = false;
    int bonusMaximum = 0;
    std::vector<WinAmount> amounts;
};
