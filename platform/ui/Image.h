#pragma once
// A UI picture stretched over its rectangle; without a sprite, a plain coloured rectangle.

#include "platform/render/Sprite.h"
#include "platform/render/UiDrawable.h"
#include "platform/ui/Graphic.h"

#include <optional>

namespace engine {

class Image : public Graphic, public UiDrawable {
public:
    SCENE_TYPE_NAME(Image)
    std::optional<Sprite> sprite;
    bool preserveAspect = false;

    // Tinted by a button on the same object; a turned rectangle without a sprite is not drawn.
    void draw(Painter& painter, const ScreenQuad& quad) override;
    std::shared_ptr<Texture> storedPicture() const override {
        return sprite ? sprite->texture : nullptr;
    }
};

} // namespace engine
