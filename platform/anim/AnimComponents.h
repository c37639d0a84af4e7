#pragma once
// The animation folder's component types, as scene files name them.

namespace engine {

class ComponentRegistry;

void registerAnimComponents(ComponentRegistry& registry);

} // namespace engine
