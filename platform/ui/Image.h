#pragma once
// A UI picture stretched over its rectangle; without a sprite, a plain coloured rectangle.

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

#include <optional>

namespace engine {

class Image : public Graphic {
public:
    std::string typeName() const override { return "Image"; }
    std::optional<Sprite> sprite;
    bool preserveAspect = false;
};

} // namespace engine
