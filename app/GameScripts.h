#pragma once
// Registers every script type the scene files may name.

namespace engine {
class ComponentRegistry;
}

void registerGameScripts(engine::ComponentRegistry& registry);
