#include "platform/ui/Text.h"

#include "platform/assets/Resources.h"
#include "platform/assets/TtfLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/device/SdlHandles.h"
#include "platform/render/SurfacePixels.h"
#include "platform/ui/Button.h"
#include "platform/ui/GlyphRuns.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

// Sets how lines sit against each other inside a wrapped picture; draw places the picture itself.
int wrappedAlign(TextAnchor a) {
    switch (a) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
        return TTF_WRAPPED_ALIGN_CENTER;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
        return TTF_WRAPPED_ALIGN_RIGHT;
    default:
        return TTF_WRAPPED_ALIGN_LEFT;
    }
}

// Room kept after a text field's end for its caret.
constexpr int CARET_ROOM = 4;
constexpr const char* ELLIPSIS = "\u2026";

// Pixels wide in the label's font, or from the fallback fonts where it falls short.
struct Measure {
    TTF_Font* ttf;
    const GlyphRuns* runs;
    int operator()(const std::string& s) const {
        if (runs != nullptr) {
            return runs->width(s);
        }
        int w = 0;
        int h = 0;
        return ttfLibrary().sizeUtf8(ttf, s.c_str(), &w, &h) == 0 ? w : 0;
    }
};

// Byte offsets where a UTF-8 character begins, and the end.
std::vector<std::size_t> characterStarts(const std::string& s) {
    // For the bytes 61 C3 A9 the result is 0, 1, 3: entry n is where a cut after n characters
    // falls, and the last index is the number of characters.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0u) != 0x80u) {
            starts.push_back(i);
        }
    }
    starts.push_back(s.size());
    return starts;
}

// The longest cut of `s` whose shown form (`shape`) fits `width`; the cut keeps `n` characters
// and widths grow with n, so a binary search finds it.
template <class Shape>
std::string longestFitting(const Measure& widthOf, const std::string& s, int width, Shape shape) {
    const std::vector<std::size_t> starts = characterStarts(s);
    std::size_t lo = 0;
    std::size_t hi = starts.size() - 1;
    while (lo < hi) {
        const std::size_t mid = (lo + hi + 1) / 2;
        if (widthOf(shape(starts, mid)) <= width) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return shape(starts, lo);
}

// The first Text::MAX_SHOWN_CHARACTERS characters and an ellipsis, or all of a shorter text.
std::string bounded(const std::string& s) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The count is compared before it goes up, so the cut falls at the start of the first
        // character past the limit, and a text of exactly the limit is returned whole.
        if ((static_cast<unsigned char>(s[i]) & 0xC0u) != 0x80u &&
            characters++ == Text::MAX_SHOWN_CHARACTERS) {
            return s.substr(0, i) + ELLIPSIS;
        }
    }
    return s;
}

std::string fitted(const Measure& widthOf, const std::string& s, TextOverflow overflow, int width) {
    if (overflow == TextOverflow::Overflow || width <= 0) {
        return s;
    }
    if (overflow == TextOverflow::KeepEnd) {
        width = std::max(1, width - CARET_ROOM);
    }
    if (widthOf(s) <= width) {
        return s;
    }
    if (overflow == TextOverflow::Ellipsis) {
        return longestFitting(
            widthOf, s, width, [&s](const std::vector<std::size_t>& starts, std::size_t n) {
                return n == 0 ? std::string(ELLIPSIS) : s.substr(0, starts[n]) + ELLIPSIS;
            });
    }
    return longestFitting(widthOf, s, width,
                          [&s](const std::vector<std::size_t>& starts, std::size_t n) {
                              return s.substr(starts[starts.size() - 1 - n]);
                          });
}

// Whether the glyph picture lies wholly above or below `clip`, wherever its alignment and size
// put it, judged before it is made: a list's rows scrolled out of view are not rasterised. A
// one-line picture is one line high (twice that allowed for); wrapped lines grow away from the
// edge they are aligned to, without bound.
bool surelyOffClip(const Rect& box, int row, bool wrapped, float lineHeight, const Rect& clip) {
    const float reach = 2.0f * lineHeight;
    const float top = box.y + box.height;
    const float centre = box.y + box.height * 0.5f;
    float low = 0.0f;
    float high = 0.0f;
    // Wrapped text may reach down any distance, so low is set to the clip's own lower edge and
    // only the top can rule it out. For one line of height 20 under a top of 100, the span is 60
    // to 100, which a clip starting at 110 misses.
    if (row == 0) {
        high = top;
        low = wrapped ? clip.y : top - reach;
    } else if (row == 1) {
        // Wrapped text grows both ways from the centre, so it can never be ruled out.
        if (wrapped) {
            return false;
        }
        low = centre - reach * 0.5f;
        high = centre + reach * 0.5f;
    } else {
        low = box.y;
        high = wrapped ? clip.y + clip.height : box.y + reach;
    }
    return high < clip.y || low > clip.y + clip.height;
}

} // namespace

std::shared_ptr<Texture> Text::glyphs(Resources& resources, int wrapWidth, float density) {
    density = std::max(density, 0.25f);
    Key key{text,
            fontSize,
            font,
            fontStyle,
            alignment,
            wrap ? std::max(wrapWidth, 1) : 0,
            wrap ? TextOverflow::Overflow : overflow,
            wrap ? 0 : wrapWidth,
            density};
    if (hasCache_ && key == cachedKey_) {
        return cached_;
    }
    hasCache_ = true;
    cachedKey_ = key;
    cached_.reset();
    shown_ = text;
    if (text.empty() || fontSize <= 0) {
        return cached_;
    }
    // Sizes in the output's pixels: the font, the wrap and the width an overflow rule keeps to.
    const auto pixels = [density](int units) {
        return static_cast<int>(std::lround(static_cast<float>(units) * density));
    };
    TTF_Font* ttf = resources.font(font, std::max(1, pixels(fontSize)));
    if (ttf == nullptr) {
        return cached_;
    }
    const TtfLibrary& library = ttfLibrary(); // loaded: there is a font
    const int style = fontStyle == FontStyle::Bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
    library.setFontStyle(ttf, style);
    library.setFontWrappedAlign(ttf, wrappedAlign(alignment));
    const std::string shown = bounded(text);
    // Emoji and CJK the label's font lacks come from the fallback fonts, run by run.
    std::optional<GlyphRuns> runs;
    if (!GlyphRuns::ownFontCovers(library, ttf, shown)) {
        runs.emplace(library, ttf, resources.fallbackFonts(std::max(1, pixels(fontSize))), style);
    }
    shown_ =
        fitted(Measure{ttf, runs ? &*runs : nullptr}, shown, key.overflow, pixels(key.fitWidth));
    const SDL_Color white{255, 255, 255, 255};
    const int wrapPixels = std::max(1, pixels(key.wrapWidth));
    SurfacePtr rendered;
    if (runs) {
        rendered =
            runs->render(shown_, key.wrapWidth > 0 ? wrapPixels : 0, wrappedAlign(alignment));
    } else {
        rendered.reset(key.wrapWidth > 0
                           ? library.renderUtf8BlendedWrapped(ttf, shown_.c_str(), white,
                                                              static_cast<Uint32>(wrapPixels))
                           : library.renderUtf8Blended(ttf, shown_.c_str(), white));
    }
    runs.reset();
    library.setFontStyle(ttf, TTF_STYLE_NORMAL);
    if (!rendered) {
        Log::error(std::string("Cannot render text: ") + TTF_GetError());
        return cached_;
    }
    cached_ = textureFromSurface(rendered.get());
    if (!cached_) {
        return cached_;
    }
    cached_->name = "text";
    cached_->density = density;
    return cached_;
}

void Text::draw(Painter& painter, const ScreenQuad& quad) {
    const RectTransform* r = gameObject().rectTransform();
    if (!enabled || r == nullptr) {
        return;
    }
    // Text is laid out at the rectangle's unscaled width and the picture is then stretched: a quad
    // 300 wide for a rectangle of 200 gives 1.5. The lower bound avoids dividing by zero.
    const float scale = quad.size.x / std::max(0.01f, r->size().x);
    const Rect box = quad.box();
    // Alignment values run in rows of three, so 5 gives row 1 and column 2: centred vertically,
    // against the right edge.
    const int row = static_cast<int>(alignment) / 3;
    if (const auto& clip = painter.clip(); clip && !text.empty() && fontSize > 0) {
        TTF_Font* ttf = painter.resources().font(font, fontSize);
        if (ttf != nullptr &&
            surelyOffClip(box, row, wrap, static_cast<float>(ttfLibrary().fontHeight(ttf)) * scale,
                          *clip)) {
            return;
        }
    }
    const auto picture =
        glyphs(painter.resources(), lineWidth(static_cast<int>(r->size().x)), painter.pixelScale());
    if (!picture) {
        return;
    }
    const float gw = picture->screenSize().x * scale;
    const float gh = picture->screenSize().y * scale;
    const int column = static_cast<int>(alignment) % 3;
    const float x = column == 0   ? box.x
                    : column == 1 ? quad.center.x - gw * 0.5f
                                  : box.x + box.width - gw;
    // y grows upwards and box.y is the lower edge, so the top row hangs from box.y + box.height.
    const float y = row == 0   ? box.y + box.height - gh
                    : row == 1 ? quad.center.y - gh * 0.5f
                               : box.y;
    Color tint = color;
    const SceneObject* parent = gameObject().transform().parent();
    if (const auto* parentButton = parent != nullptr ? parent->getComponent<Button>() : nullptr;
        parentButton != nullptr && !parentButton->interactable) {
        // Text on a button that cannot be pressed fades to 0.6 of its alpha; tint is a copy, so
        // the label's own colour stays as it was.
        tint.a *= 0.6f;
    }
    painter.drawTexture(picture, {x, y, gw, gh}, tint, 0.0f);
}

} // namespace engine
