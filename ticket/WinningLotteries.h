#pragma once
// One drawn number for one prize tier: either a tier's winning number or the ticket's own number
// for that tier. The tier is named by its amount, which is unique within a table.

struct WinningLotteries {
    WinningLotteries(int winAmount, int winRate, int winningLottery)
        : WinAmount(winAmount), WinRate(winRate), WinningLottery(winningLottery) {}

    int WinAmount;
    // Recorded with the number; the comparison ignores it.
    int WinRate;
    // From 1 to WinRate - 1.
    int WinningLottery;

    friend bool operator==(const WinningLotteries&, const WinningLotteries&) = default;
};
