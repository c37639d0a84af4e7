#include "app/GameScripts.h"

#include "app/DemoController.h"
#include "platform/assets/ComponentRegistry.h"

void registerGameScripts(engine::ComponentRegistry& registry) {
    registry.addScript<DemoController>("DemoController");
}
