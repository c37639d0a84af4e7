#include "app/GameScripts.h"

#include "app/DemoController.h"
#include "platform/assets/ComponentRegistry.h"
#include "ticket/Amount.h"
#include "ui/ButtonLogScript.h"
#include "ui/GameController.h"
#include "ui/LoadingCircle.h"
#include "ui/PanelLogItemScript.h"
#include "ui/PanelLogScript.h"

void registerGameScripts(engine::ComponentRegistry& registry) {
    registry.addScript<DemoController>("DemoController");
    registry.addScript<Amount>("Amount");
    registry.addScript<LoadingCircle>("LoadingCircle");
    registry.addScript<GameController>("GameController");
    registry.addScript<ButtonLogScript>("ButtonLogScript");
    registry.addScript<PanelLogScript>("PanelLogScript");
    registry.addScript<PanelLogItemScript>("PanelLogItemScript");
}
