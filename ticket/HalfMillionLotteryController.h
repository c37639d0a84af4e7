/*
 * Gives the shared ticket controller its own prize table, read-only through lottery() and writable
 * through lotteryField(), both reaching the same member, plus a text suffix.
 */
#pragma once
// The Half-Million ticket's scene controller: the Half-Million table, no bonus.

#include "ticket/TicketController.h"

class HalfMillionLotteryController : public TicketController {
public:
    HalfMillionLotteryController();
    SCENE_TYPE_NAME(HalfMillionLotteryController)
    const ScratchLottery& lottery() const override { return halfMillionLottery; }

    ScratchLottery halfMillionLottery;

protected:
    ScratchLottery& lotteryField() override { return halfMillionLottery; }
    std::string wonInfoSuffix() const override { return " - HalfMillion Game"; }
};
