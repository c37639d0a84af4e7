#pragma once
// The Million ticket's scene controller: the Million table, the bonus draw and the bonus cell.

#include "ticket/TicketController.h"

class LotteryController : public TicketController {
public:
    LotteryController();
    SCENE_TYPE_NAME(LotteryController)
    const ScratchLottery& lottery() const override { return millionLottery; }

    ScratchLottery millionLottery;

protected:
    ScratchLottery& lotteryField() override { return millionLottery; }
    void configureBonus() override;
    std::string wonInfoSuffix() const override { return " - Million Game"; }
};
