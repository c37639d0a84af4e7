#pragma once
// A UI text label: UTF-8 text in a font at a size, colour and alignment inside its rectangle,
// wrapped to the rectangle's width. The glyph picture is made again only when the text, font,
// size, style or width changes, never every frame. Not a ray-cast target unless asked.

#include "platform/render/Texture.h"
#include "platform/render/UiDrawable.h"
#include "platform/ui/Graphic.h"

#include <cstddef>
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

// What a one-line label (wrap off) does with text wider than its box. The text itself is never
// changed, only what is drawn.
enum class TextOverflow {
    Overflow, // drawn whole, past the box's ends
    Ellipsis, // cut at the end with "…" so it ends inside the box
    KeepEnd,  // the end that fits, as a text field shows what is being typed
};

class Resources;

class Text : public Graphic, public UiDrawable {
public:
    Text() {
        raycastTarget = false;
        color = Color::black();
    }
    SCENE_TYPE_NAME(Text)

    // At most this many characters of `text` are drawn, then an ellipsis: SDL_ttf's wrapped
    // rendering is quadratic and overflows the stack near a megabyte. `text` stays whole.
    static constexpr std::size_t MAX_SHOWN_CHARACTERS = 4000;

    std::string text;
    int fontSize = 14;
    std::string font; // resource path; empty means the engine's first loaded font
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    TextOverflow overflow = TextOverflow::Overflow; // for wrap off only
    // Lines wrap at this width when it is narrower than the box (0: the box's width). Lets a
    // label whose box reaches past the screen still show its whole message.
    int maxLineWidth = 0;
    // The width lines wrap at for a box of `boxWidth`.
    int lineWidth(int boxWidth) const {
        return maxLineWidth > 0 && maxLineWidth < boxWidth ? maxLineWidth : boxWidth;
    }

    // The glyph picture for the current settings, white on clear (the renderer tints it), or
    // null for empty text or a font that cannot be loaded. `wrapWidth` is the width lines wrap
    // at, or for a one-line label the width an overflow rule keeps it within, in screen units.
    // `density` rasterises it for a screen of that many pixels per unit (2 on a HiDPI screen):
    // the picture's density says so, and its screen size stays that of the 1x picture.
    std::shared_ptr<Texture> glyphs(Resources& resources, int wrapWidth, float density = 1.0f);
    // The text the latest glyph picture shows: `text`, or the part an overflow rule kept.
    const std::string& shownText() const { return shown_; }

    // The glyph picture placed in the rectangle by the alignment, tinted by the colour (faded
    // under a parent button that cannot be pressed).
    void draw(Painter& painter, const ScreenQuad& quad) override;
    int drawOrder() const override { return LABEL; }

private:
    struct Key {
        std::string text;
        int fontSize = 0;
        std::string font;
        FontStyle style = FontStyle::Normal;
        TextAnchor alignment = TextAnchor::UpperLeft;
        int wrapWidth = 0;
        TextOverflow overflow = TextOverflow::Overflow;
        int fitWidth = 0;
        float density = 1.0f;
        bool operator==(const Key&) const = default;
    };
    Key cachedKey_;
    std::shared_ptr<Texture> cached_;
    bool hasCache_ = false;
    std::string shown_;
};

} // namespace engine
