#pragma once
// A texture as a sprite: its size in world units follows the pixels-per-unit, drawn about its
// centre.

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

#include <memory>
#include <string>

namespace engine {

struct Sprite {
    std::shared_ptr<Texture> texture;
    std::string name; // resource path it was loaded from
    float pixelsPerUnit = 100.0f;

    // Size in world units.
    Vec2 size() const {
        if (!texture) {
            return {};
        }
        const Vec2 s = texture->screenSize();
        return {s.x / pixelsPerUnit, s.y / pixelsPerUnit};
    }
};

} // namespace engine
