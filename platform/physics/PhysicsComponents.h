#pragma once
// The physics folder's component types, as scene files name them.

namespace engine {

class ComponentRegistry;

void registerPhysicsComponents(ComponentRegistry& registry);

} // namespace engine
