#pragma once
// The hidden draw of a ticket as plain functions over a random source: the winning number of
// every tier, the ticket's own numbers compared tier by tier, and the same over the small tiers
// for the bonus. The ticket controllers spread these steps over frames; tests and the odds tool
// call them directly.

#include "platform/core/Random.h"
#include "ticket/ScratchLottery.h"
#include "ticket/WinningLotteries.h"

#include <string_view>
#include <vector>

// Debug log lines of the two decisions; a win is followed by the amount in decimal.
inline constexpr std::string_view LOG_LOTTERY_WON = "Lottery won--------------- ";
inline constexpr std::string_view LOG_LOTTERY_LOST = "-----------------BULLSHIT";
inline constexpr std::string_view LOG_LOTTERY_WON_BONUS = "Lottery won BONUS--------------- ";
inline constexpr std::string_view LOG_LOTTERY_LOST_BONUS = "-----------------BULLSHIT BONUS";

// The outcome of one draw over a table.
struct DrawResult {
    // Points won; 0 when no tier matched.
    int amount = 0;
    // Table position of the won tier, -1 when nothing was won.
    int position = -1;
    // The ticket's numbers, one per tier tried, in table order; the draw stops at the first match,
    // so the tiers after it have none.
    std::vector<WinningLotteries> ticketNumbers;

    bool won() const { return amount != 0; }
};

// One number for one tier, from 1 to WinRate - 1: Random range(1, WinRate).
WinningLotteries drawLotteryNumber(const WinAmount& tier, engine::RandomSource& random);

// Whether a tier takes part in the bonus draw.
bool takesPartInBonus(const WinAmount& tier, int amountBonusMaximum);

// The winning number of every tier, in table order (what FindWinningLotteries collects over
// eleven frames).
std::vector<WinningLotteries> drawWinningLotteries(const ScratchLottery& table,
                                                   engine::RandomSource& random);

// The winning number of every tier that takes part in the bonus, in table order.
std::vector<WinningLotteries> drawWinningLotteriesBonus(const ScratchLottery& table,
                                                        int amountBonusMaximum,
                                                        engine::RandomSource& random);

// Whether the ticket's number matches the winning number of the same tier. Every entry is
// looked at; WinRate plays no part.
bool CheckIfLotteryWon(const WinningLotteries& lottery,
                       const std::vector<WinningLotteries>& winningLotteries);

// The main draw: the ticket's number for each tier in table order, compared with
// `winningLotteriesList`; the first match wins.
DrawResult drawWinningAmount(const ScratchLottery& table,
                             const std::vector<WinningLotteries>& winningLotteriesList,
                             engine::RandomSource& random);

// The bonus draw over the tiers of at most `amountBonusMaximum`, compared with
// `winningLotteriesBonusList`; the first match wins.
DrawResult drawWinningAmountBonus(const ScratchLottery& table, int amountBonusMaximum,
                                  const std::vector<WinningLotteries>& winningLotteriesBonusList,
                                  engine::RandomSource& random);

// Writes the debug log line of a decided main draw or bonus draw.
void logWinningAmount(int amountWon);
void logWinningAmountBonus(int amountWonBonus);
