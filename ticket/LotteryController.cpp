/*
 * Builds the controller on the Million kind and switches on its bonus, capped at 500.
 */
#include "ticket/LotteryController.h"

LotteryController::LotteryController() : TicketController(millionKind()) {}

void LotteryController::configureBonus() {
    hasBonus = true;
    amountBonusMaximum = 500;
}
