#pragma once
// The UI folder's component types, as scene files name them.

namespace engine {

class ComponentRegistry;

void registerUiComponents(ComponentRegistry& registry);

} // namespace engine
