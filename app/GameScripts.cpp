#include "app/GameScripts.h"

#include "app/DemoController.h"
#include "home/MainGameController.h"
#include "platform/assets/ComponentRegistry.h"
#include "ticket/Amount.h"
#include "ticket/HalfMillionLotteryController.h"
#include "ticket/LotteryController.h"
#include "ui/ButtonClickSound.h"
#include "ui/ButtonLogScript.h"
#include "ui/ConfettiDrift.h"
#include "ui/GameController.h"
#include "ui/LoadingCircle.h"
#include "ui/PanelLogItemScript.h"
#include "ui/PanelLogScript.h"
#include "ui/PanelOddsScript.h"
#include "ui/SceneFade.h"
#include "ui/TicketReplay.h"

void registerGameScripts(engine::ComponentRegistry& registry) {
    registry.addScript<DemoController>("DemoController");
    registry.addScript<MainGameController>("MainGameController");
    registry.addScript<Amount>("Amount");
    registry.addScript<LotteryController>("LotteryController");
    registry.addScript<HalfMillionLotteryController>("HalfMillionLotteryController");
    registry.addScript<LoadingCircle>("LoadingCircle");
    registry.addScript<GameController>("GameController");
    registry.addScript<ButtonLogScript>("ButtonLogScript");
    registry.addScript<ButtonClickSound>("ButtonClickSound");
    registry.addScript<ConfettiDrift>("ConfettiDrift");
    registry.addScript<SceneFade>("SceneFade");
    registry.addScript<PanelLogScript>("PanelLogScript");
    registry.addScript<PanelOddsScript>("PanelOddsScript");
    registry.addScript<TicketReplay>("TicketReplay");
    registry.addScript<PanelLogItemScript>("PanelLogItemScript");
}
