#pragma once
// The load context of a file being built from the resource folder: the pictures, sounds and
// clips its components name are looked up in Resources.

#include "platform/core/ComponentRegistry.h"

namespace engine {

class Resources;

class ResourceLoadContext final : public LoadContext {
public:
    ResourceLoadContext(Resources& resources, std::string file)
        : LoadContext(std::move(file)), resources_(resources) {}

    Sprite sprite(std::string_view path, const SceneObject& owner) const override;
    std::shared_ptr<const AudioClip> sound(std::string_view path,
                                           const SceneObject& owner) const override;
    std::shared_ptr<const AnimationClip> animationClip(std::string_view path,
                                                       const SceneObject& owner) const override;
    std::function<std::shared_ptr<Texture>()> pictureOnDemand(std::string_view path) const override;

private:
    Resources& resources_;
};

} // namespace engine
