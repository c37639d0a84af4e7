#include "app/GameScripts.h"

#include "app/DemoController.h"
#include "platform/assets/ComponentRegistry.h"
#include "ui/PanelLogItemScript.h"
#include "ui/PanelLogScript.h"

void registerGameScripts(engine::ComponentRegistry& registry) {
    registry.addScript<DemoController>("DemoController");
    registry.addScript<PanelLogScript>("PanelLogScript");
    registry.addScript<PanelLogItemScript>("PanelLogItemScript");
}
