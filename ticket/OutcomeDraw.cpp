/*
 * Decides what a ticket wins by comparing random numbers. The winning numbers are drawn first, one
 * per tier, and the ticket then draws its own number tier by tier until one matches. Main and
 * bonus draws share drawFirstMatch and differ only in which tiers they let in. Each number drawn
 * advances the random source, so the order of calls affects the outcome for a given seed.
 */
#include "ticket/OutcomeDraw.h"

#include "platform/core/Log.h"

#include <string>

namespace {

// Tries the tiers that take part in table order and stops at the first match.
template <typename TakesPart>
DrawResult drawFirstMatch(const ScratchLottery& table, const std::vector<WinningLotteries>& winning,
                          engine::RandomSource& random, TakesPart takesPart) {
    DrawResult result;
    const std::vector<WinAmount>& tiers = table.GetAmounts();
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        if (!takesPart(tiers[i])) {
            continue;
        }
        // Drawn only for tiers that take part, so a skipped tier uses up no random number.
        const WinningLotteries ticket = drawLotteryNumber(tiers[i], random);
        result.ticketNumbers.push_back(ticket);
        if (CheckIfLotteryWon(ticket, winning)) {
            result.amount = tiers[i].Amount();
            // The position counts skipped tiers too, while ticketNumbers does not. With tiers
            // 1000, 500 and 200 and a cap of 500, a win on 500 gives position 1 but a single
            // ticket number.
            result.position = static_cast<int>(i);
            break;
        }
    }
    return result;
}

} // namespace

WinningLotteries drawLotteryNumber(const WinAmount& tier, engine::RandomSource& random) {
    // The upper end is exclusive: a WinRate of 6 gives 1 to 5. Ticket and winning numbers both
    // come from here, so they share one range.
    return WinningLotteries(tier.Amount(), tier.WinRate(), random.range(1, tier.WinRate()));
}

bool takesPartInBonus(const WinAmount& tier, int amountBonusMaximum) {
    // The cap itself still takes part: with 500, a prize of 500 is in.
    return tier.Amount() <= amountBonusMaximum;
}

std::vector<WinningLotteries> drawWinningLotteries(const ScratchLottery& table,
                                                   engine::RandomSource& random) {
    std::vector<WinningLotteries> list;
    for (const WinAmount& tier : table.GetAmounts()) {
        list.push_back(drawLotteryNumber(tier, random));
    }
    return list;
}

std::vector<WinningLotteries> drawWinningLotteriesBonus(const ScratchLottery& table,
                                                        int amountBonusMaximum,
                                                        engine::RandomSource& random) {
    std::vector<WinningLotteries> list;
    for (const WinAmount& tier : table.GetAmounts()) {
        if (takesPartInBonus(tier, amountBonusMaximum)) {
            list.push_back(drawLotteryNumber(tier, random));
        }
    }
    return list;
}

bool CheckIfLotteryWon(const WinningLotteries& lottery,
                       const std::vector<WinningLotteries>& winningLotteries) {
    bool won = false;
    for (const WinningLotteries& winning : winningLotteries) {
        // The amount stands for the tier here, so equal numbers from tiers with different amounts
        // do not match.
        if (winning.WinAmount == lottery.WinAmount &&
            winning.WinningLottery == lottery.WinningLottery) {
            won = true;
        }
    }
    return won;
}

DrawResult drawWinningAmount(const ScratchLottery& table,
                             const std::vector<WinningLotteries>& winningLotteriesList,
                             engine::RandomSource& random) {
    return drawFirstMatch(table, winningLotteriesList, random,
                          [](const WinAmount&) { return true; });
}

DrawResult drawWinningAmountBonus(const ScratchLottery& table, int amountBonusMaximum,
                                  const std::vector<WinningLotteries>& winningLotteriesBonusList,
                                  engine::RandomSource& random) {
    // The list must have been drawn with the same cap; a tier let in here without a winning number
    // there could never match.
    return drawFirstMatch(table, winningLotteriesBonusList, random,
                          [amountBonusMaximum](const WinAmount& tier) {
                              return takesPartInBonus(tier, amountBonusMaximum);
                          });
}

void logWinningAmount(int amountWon) {
    // Zero means lost, as in DrawResult, so a tier worth 0 points would be logged as a loss.
    if (amountWon != 0) {
        engine::Log::info(std::string(LOG_LOTTERY_WON) + std::to_string(amountWon));
    } else {
        engine::Log::info(LOG_LOTTERY_LOST);
    }
}

void logWinningAmountBonus(int amountWonBonus) {
    if (amountWonBonus != 0) {
        engine::Log::info(std::string(LOG_LOTTERY_WON_BONUS) + std::to_string(amountWonBonus));
    } else {
        engine::Log::info(LOG_LOTTERY_LOST_BONUS);
    }
}
