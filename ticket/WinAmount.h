#pragma once
// One prize tier of a ticket kind: what it pays, how many winners a series has, its nominal odds
// and the picture that shows its amount on a cell.

#include <string>
#include <utility>

class WinAmount {
public:
    WinAmount(int amount, int winners, int winRate, std::string amountPic);

    int Amount() const { return amount; }
    void SetAmount(int value) { amount = value; }
    int Winners() const { return winners; }
    void SetWinners(int value) { winners = value; }
    // One ticket in WinRate wins the tier nominally; the draw uses it as its exclusive bound.
    int WinRate() const { return winRate; }
    void SetWinRate(int value) { winRate = value; }
    // Resource path of the sprite that shows the amount.
    const std::string& AmountPic() const { return amountPic; }
    void SetAmountPic(std::string value) { amountPic = std::move(value); }

    friend bool operator==(const WinAmount&, const WinAmount&) = default;

private:
    int amount;
    int winners;
    int winRate;
    std::string amountPic;
};
