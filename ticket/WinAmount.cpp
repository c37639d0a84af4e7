/*
 * Builds a prize tier, moving the picture path into place.
 */
#include "ticket/WinAmount.h"

#include <utility>

WinAmount::WinAmount(int amount, int winners, int winRate, std::string amountPic)
    : amount(amount), winners(winners), winRate(winRate), amountPic(std::move(amountPic)) {}
