#pragma once
// The render folder's component types, as scene files name them.

#include <optional>

namespace engine {

class ComponentProps;
class ComponentRegistry;
class LoadContext;
class SceneObject;
struct Sprite;

void registerRenderComponents(ComponentRegistry& registry);

// The entry's "sprite", or nothing when it has none (or null); see LoadContext::sprite.
std::optional<Sprite> readSprite(const ComponentProps& props, LoadContext& ctx,
                                 const SceneObject& object);

} // namespace engine
