#pragma once
// The audio folder's component types, as scene files name them.

namespace engine {

class ComponentRegistry;

void registerAudioComponents(ComponentRegistry& registry);

} // namespace engine
