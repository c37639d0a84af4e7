#pragma once
// A UI text label: UTF-8 text in a font at a size, colour and alignment inside its rectangle,
// wrapped to the rectangle's width. The glyph picture is made again only when the text, font,
// size, style or width changes, never every frame. Not a ray-cast target unless asked.

#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

#include <memory>
#include <string>

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class FontStyle { Normal, Bold };

class Resources;

class Text : public Graphic {
public:
    Text() {
        raycastTarget = false;
        color = Color::black();
    }
    std::string typeName() const override { return "Text"; }

    std::string text;
    int fontSize = 14;
    std::string font; // resource path; empty means the engine's first loaded font
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    // Lines wrap at this width when it is narrower than the box (0: the box's width). Lets a
    // label whose box reaches past the screen still show its whole message.
    int maxLineWidth = 0;
    // The width lines wrap at for a box of `boxWidth`.
    int lineWidth(int boxWidth) const {
        return maxLineWidth > 0 && maxLineWidth < boxWidth ? maxLineWidth : boxWidth;
    }

    // The glyph picture for the current settings, white on clear (the renderer tints it), or
    // null for empty text or a font that cannot be loaded.
    std::shared_ptr<Texture> glyphs(Resources& resources, int wrapWidth);

private:
    struct Key {
        std::string text;
        int fontSize = 0;
        std::string font;
        FontStyle style = FontStyle::Normal;
        TextAnchor alignment = TextAnchor::UpperLeft;
        int wrapWidth = 0;
        bool operator==(const Key&) const = default;
    };
    Key cachedKey_;
    std::shared_ptr<Texture> cached_;
    bool hasCache_ = false;
};

} // namespace engine
