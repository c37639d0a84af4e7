#pragma once
// What a UI widget draws itself with: pictures and filled rectangles in screen space (origin
// bottom-left), cut to the clip of the nearest mask. The renderer hands one to each widget it
// draws; a widget never reaches SDL itself.

#include "platform/core/Math.h"

#include <memory>
#include <optional>

namespace engine {

class RectTransform;
class Resources;
class Texture;

// A UI rectangle as it lands on screen: its centre, size and turn (degrees, counter-clockwise).
struct ScreenQuad {
    Vec2 center;
    Vec2 size;
    float degrees = 0.0f;
    // The unturned rectangle of that centre and size.
    Rect box() const {
        return {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
    }
};

ScreenQuad screenQuad(const RectTransform& rect);

class Painter {
public:
    // Copies `texture` into `screen`, tinted, turned by `degrees` about the rectangle's centre.
    virtual void drawTexture(const std::shared_ptr<Texture>& texture, Rect screen, Color tint,
                             float degrees) = 0;
    virtual void fillRect(Rect screen, Color color) = 0;
    // The screen rectangle everything drawn now is cut to, if any.
    virtual const std::optional<Rect>& clip() const = 0;
    // Fonts and pictures, for widgets that make their pictures (a label's glyphs) while drawn.
    virtual Resources& resources() = 0;
    // Output pixels per screen unit (2 on a HiDPI screen): pictures made while drawn are made
    // at this density, so they stay sharp.
    virtual float pixelScale() const = 0;

protected:
    ~Painter() = default;
};

} // namespace engine
