/*
 * Resolves the paths that components name while a scene loads, by asking Resources. Sprites,
 * sounds and animation clips must exist at once: required() turns an empty result into a LoadError
 * that names the file and the object. Pictures on demand are put off instead, and are looked up
 * only when the returned function is called.
 */
#include "platform/assets/ResourceLoadContext.h"

#include "platform/anim/AnimationClip.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/LoadError.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Sprite.h"

namespace engine {

namespace {

// What a resource lookup found, or a LoadError naming the file, the object and what is missing.
template <class Found>
Found required(Found found, const LoadContext& ctx, const SceneObject& owner, const char* what,
               std::string_view path) {
    if (!found) {
        throw LoadError(ctx.file(), owner.name(),
                        std::string("missing ") + what + " '" + std::string(path) + "'");
    }
    return found;
}

} // namespace

Sprite ResourceLoadContext::sprite(std::string_view path, const SceneObject& owner) const {
    // required() throws on an empty result, so the dereference always has a sprite to read.
    return *required(resources_.sprite(path), *this, owner, "sprite", path);
}

std::shared_ptr<const AudioClip> ResourceLoadContext::sound(std::string_view path,
                                                            const SceneObject& owner) const {
    return required(resources_.audio(path), *this, owner, "sound", path);
}

std::shared_ptr<const AnimationClip>
ResourceLoadContext::animationClip(std::string_view path, const SceneObject& owner) const {
    return required(resources_.animation(path), *this, owner, "animation clip", path);
}

std::function<std::shared_ptr<Texture>()>
ResourceLoadContext::pictureOnDemand(std::string_view path) const {
    // The path is copied because the view may not outlive this call. Resources is held by
    // reference, so it must outlive the function. The lookup's result is passed on unchecked, so a
    // picture that doesn't load raises no LoadError here.
    return [&resources = resources_, path = std::string(path)] { return resources.texture(path); };
}

} // namespace engine
