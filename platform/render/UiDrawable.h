#pragma once
// A component that draws itself on a canvas. The renderer walks the UI draw list and, for each
// object with a visible rectangle, calls its drawables in draw order (lower first), with the
// clip of the nearest mask already set. A new kind of widget is one class deriving from this.

#include "platform/render/Painter.h"

#include <memory>

namespace engine {

class UiDrawable {
public:
    // Where drawables of one object fall among each other: the picture under the label, the
    // label under the caret.
    enum DrawOrder : int { BACKGROUND = 0, LABEL = 10, OVERLAY = 20 };

    // Draws this widget for `quad`, its object's rectangle on screen. Runs during rendering,
    // after the frame's logic: it may update caches of its own (glyph pictures) but must not
    // change the scene, add or remove components, or draw outside the painter.
    virtual void draw(Painter& painter, const ScreenQuad& quad) = 0;
    virtual int drawOrder() const { return BACKGROUND; }
    // The stored picture this widget shows, if any: uploaded ahead of the frame that first
    // shows it (a hidden panel's).
    virtual std::shared_ptr<Texture> storedPicture() const { return nullptr; }

protected:
    ~UiDrawable() = default;
};

} // namespace engine
