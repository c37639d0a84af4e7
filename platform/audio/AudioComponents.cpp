/*
 * Registers AudioSource with its scene-file reader; keys left out take the same values as the
 * fields' own defaults.
 */
#include "platform/audio/AudioComponents.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"

namespace engine {

void registerAudioComponents(ComponentRegistry& r) {
    r.add<AudioSource>([](AudioSource& s, const ComponentProps& p, LoadContext& ctx) {
        // With no clip named, Play() returns at once.
        if (p.contains("clip")) {
            s.clip = ctx.sound(p["clip"].get<std::string>(), s.gameObject());
        }
        s.loop = p.value("loop", false);
        s.playOnAwake = p.value("playOnAwake", false);
        s.volume = p.value("volume", 1.0f);
    });
}

} // namespace engine
