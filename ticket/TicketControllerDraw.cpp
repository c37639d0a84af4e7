/*
 * Draws the ticket's outcome in coroutines, so the work is spread over frames. The four finish
 * flags set the order: main numbers, main amount, then bonus numbers and bonus amount. Each amount
 * is posted to the store before its cells appear, and a refused posting ends the chain with its
 * flag still false.
 */
#include "ticket/TicketController.h"

#include "platform/core/Random.h"
#include "ticket/Amount.h"
#include "ticket/OutcomeDraw.h"
#include "ticket/TicketLayout.h"

namespace {

constexpr float WINNING_NUMBERS_POLL = 0.5f;

} // namespace

// TicketController: the draw, a number and an amount a frame.

engine::Routine TicketController::FindWinningLotteries() {
    firstCoFinished = false;
    const ScratchLottery& table = lottery();
    // One number a frame, in table order: a table of ten tiers takes ten frames before
    // firstCoFinished lets the amount be drawn.
    for (const WinAmount& tier : table.GetAmounts()) {
        WinningLotteriesList.push_back(drawLotteryNumber(tier, engine::Random::source()));
        co_await engine::nextFrame();
    }
    firstCoFinished = true;
}

engine::Routine TicketController::FindWinningAmount() {
    while (!firstCoFinished) {
        co_await engine::waitSeconds(WINNING_NUMBERS_POLL);
    }
    secondCoFinished = false;
    const DrawResult result =
        drawWinningAmount(lottery(), WinningLotteriesList, engine::Random::source());
    amountWon = result.amount;
    logWinningAmount(amountWon);
    // An amount of zero means no win and gets a layout of its own.
    const std::vector<CellPlan> plans =
        amountWon != 0 ? planMainNumbersWin(kind_, lottery(), amountWon, engine::Random::source())
                       : planMainNumbersNoWin(kind_, lottery(), engine::Random::source());
    // The draw is kept before any cell shows it; the loading circle turns meanwhile.
    Posting kept = keepMainDraw(plans);
    while (!kept.poll()) {
        co_await engine::nextFrame();
    }
    if (!drawKept(kept)) {
        co_return; // told; the ticket waits in play for its next opening
    }
    createCells(plans);
    // Raised after the cells exist, as it releases the bonus routines and allows scratch saves.
    // After a refused posting it stays false, so no bonus is drawn.
    secondCoFinished = true;
    if (!hasBonus) {
        setLoaderActive(false);
    }
}

engine::Routine TicketController::FindWinningLotteriesBonus() {
    while (!firstCoFinished || !secondCoFinished) {
        co_await engine::nextFrame();
    }
    thirdCoFinished = false;
    for (const WinAmount& tier : lottery().GetAmounts()) {
        // Skipped tiers add no entry and use no frame, so this list can be shorter than the table.
        if (!takesPartInBonus(tier, amountBonusMaximum)) {
            continue;
        }
        WinningLotteriesBonusList.push_back(drawLotteryNumber(tier, engine::Random::source()));
        co_await engine::nextFrame();
    }
    thirdCoFinished = true;
}

engine::Routine TicketController::FindWinningAmountBonus() {
    while (!thirdCoFinished || !firstCoFinished || !secondCoFinished) {
        co_await engine::nextFrame();
    }
    fourthCoFinished = false;
    const DrawResult result = drawWinningAmountBonus(
        lottery(), amountBonusMaximum, WinningLotteriesBonusList, engine::Random::source());
    amountWonBonus = result.amount;
    logWinningAmountBonus(amountWonBonus);
    // Planned for a lost bonus too: the cell is laid out whatever the amount.
    const CellPlan bonusPlan = planBonusCell(kind_, lottery(), amountWonBonus);
    Posting kept = keepBonusDraw(bonusPlan);
    while (!kept.poll()) {
        co_await engine::nextFrame();
    }
    // The main draw and its cells stand; reopening the ticket draws the bonus afresh.
    if (!drawKept(kept)) {
        co_return;
    }
    createCell(bonusPlan);
    fourthCoFinished = true;
    setLoaderActive(false);
}
