/*
 * Fills the engine's component registry with the game's own script classes, one addScript call for
 * each class, so that a scene can be built from them.
 */
#include "app/GameScripts.h"

#include "app/DemoController.h"
#include "home/MainGameController.h"
#include "home/TicketReplay.h"
#include "platform/core/ComponentRegistry.h"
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

// GameWiring calls this while it is being constructed, and FrameLoop loads the first scene only
// afterwards; that order must stay, or the scene would load against a registry without these
// types. A new script class needs its include and a line here.
void registerGameScripts(engine::ComponentRegistry& registry) {
    registry.addScript<DemoController>();
    registry.addScript<MainGameController>();
    registry.addScript<Amount>();
    registry.addScript<LotteryController>();
    registry.addScript<HalfMillionLotteryController>();
    registry.addScript<LoadingCircle>();
    registry.addScript<GameController>();
    registry.addScript<ButtonLogScript>();
    registry.addScript<ButtonClickSound>();
    registry.addScript<ConfettiDrift>();
    registry.addScript<SceneFade>();
    registry.addScript<PanelLogScript>();
    registry.addScript<PanelOddsScript>();
    registry.addScript<TicketReplay>();
    registry.addScript<PanelLogItemScript>();
}
