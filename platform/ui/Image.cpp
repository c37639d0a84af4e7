/*
 * Draws a picture, or a flat rectangle when there is no texture, into the quad it is given,
 * coloured by its own colour times the tint of a button on the same object.
 */
#include "platform/ui/Image.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Image::draw(Painter& painter, const ScreenQuad& quad) {
    if (!enabled) {
        return;
    }
    Color tint = color;
    if (const auto* button = gameObject().getComponent<Button>()) {
        tint = tint * button->tint();
    }
    const Rect box = quad.box();
    if (sprite && sprite->texture) {
        Rect dst = box;
        if (preserveAspect) {
            const float aspect = static_cast<float>(sprite->texture->fullWidth()) /
                                 static_cast<float>(std::max(1, sprite->texture->height()));
            // With a square texture, a 200 by 100 box is wider than the picture, so the width
            // drops to 100; a 100 by 200 box loses height instead.
            if (dst.width / dst.height > aspect) {
                dst.width = dst.height * aspect;
            } else {
                dst.height = dst.width / aspect;
            }
            dst.x = quad.center.x - dst.width * 0.5f;
            dst.y = quad.center.y - dst.height * 0.5f;
        }
        painter.drawTexture(sprite->texture, dst, tint, quad.degrees);
    } else if (std::fabs(quad.degrees) < 0.01f) {
        painter.fillRect(box, tint);
    }
}

} // namespace engine
