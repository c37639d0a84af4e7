/*
 * Registers how an Animation is filled from a scene file's properties: its clips are loaded
 * through the context first, then the default clip and the autoplay flag are read.
 */
#include "platform/anim/AnimComponents.h"

#include "platform/anim/Animation.h"
#include "platform/core/ComponentRegistry.h"

namespace engine {

void registerAnimComponents(ComponentRegistry& r) {
    r.add<Animation>([](Animation& a, const ComponentProps& p, LoadContext& ctx) {
        for (const auto& path : p.value("clips", nlohmann::json::array())) {
            const auto clipPath = path.get<std::string>();
            auto clip = ctx.animationClip(clipPath, a.gameObject());
            const auto slash = clipPath.rfind('/');
            // A clip without a name goes by its path's last part: "Anims/Open" becomes "Open".
            const std::string name =
                clip->name.empty() ? clipPath.substr(slash == std::string::npos ? 0 : slash + 1)
                                   : clip->name;
            a.clips[name] = clip;
        }
        // The map is sorted, so the fallback is the first name alphabetically, not the first clip
        // listed.
        a.defaultClip =
            p.value("default", a.clips.empty() ? std::string{} : a.clips.begin()->first);
        a.playAutomatically = p.value("playAutomatically", false);
    });
}

} // namespace engine
