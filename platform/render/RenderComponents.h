#pragma once
// The render folder's component types, as scene files name them.

namespace engine {

class ComponentRegistry;

void registerRenderComponents(ComponentRegistry& registry);

} // namespace engine
