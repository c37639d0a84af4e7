#pragma once

#include "Image.h"
#include "Shapes.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace assetgen {

// Coverage of rendered text; ink* give the box that really holds glyph pixels, so text can be
// centred on what the eye sees rather than on the font's line box.
struct TextMask {
    int width = 0;
    int height = 0;
    std::vector<float> alpha;
    int inkLeft = 0;
    int inkTop = 0;
    int inkRight = 0;
    int inkBottom = 0;

    float at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return 0.0f;
        }
        return alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)];
    }
    int inkWidth() const { return inkRight - inkLeft; }
    int inkHeight() const { return inkBottom - inkTop; }
};

enum class Face { Bold, Regular };

struct TextStyle {
    Face face = Face::Bold;
    int size = 32;
    Rgba top{1, 1, 1, 1};    // fill colour at the top of the ink box
    Rgba bottom{1, 1, 1, 1}; // fill colour at its bottom
    int outline = 0;         // outline width in pixels, 0 for none
    Rgba outlineColour{0, 0, 0, 1};
    Rgba shadowColour{0, 0, 0, 0}; // alpha 0 for no shadow
    float shadowDx = 0.0f;
    float shadowDy = 3.0f;
    // When set, colours the letters per pixel instead of the top/bottom gradient
    // (p is the pixel centre, t the height within the ink box).
    std::function<Rgba(Vec2 p, float t)> paint;
};

// Owns SDL_ttf and the opened fonts for the generator's lifetime.
class Typesetter {
public:
    Typesetter(std::string boldPath, std::string regularPath)
        : boldPath_(std::move(boldPath)), regularPath_(std::move(regularPath)) {
        if (TTF_Init() != 0) {
            throw std::runtime_error(std::string("TTF_Init failed: ") + TTF_GetError());
        }
    }
    ~Typesetter() {
        fonts_.clear();
        TTF_Quit();
    }
    Typesetter(const Typesetter&) = delete;
    Typesetter& operator=(const Typesetter&) = delete;

    TextMask mask(Face face, int size, const std::string& text, int outline = 0) {
        TTF_Font* font = open(face, size);
        TTF_SetFontOutline(font, outline);
        const SDL_Color white{255, 255, 255, 255};
        const SurfacePtr surface(TTF_RenderUTF8_Blended(font, text.c_str(), white));
        TTF_SetFontOutline(font, 0);
        if (!surface) {
            throw std::runtime_error("cannot render text '" + text + "': " + TTF_GetError());
        }
        const SurfacePtr rgba(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
        if (!rgba) {
            throw std::runtime_error(std::string("cannot convert text surface: ") + SDL_GetError());
        }
        TextMask m;
        m.width = rgba->w;
        m.height = rgba->h;
        m.alpha.resize(static_cast<std::size_t>(m.width) * static_cast<std::size_t>(m.height));
        m.inkLeft = m.width;
        m.inkTop = m.height;
        const auto* bytes = static_cast<const unsigned char*>(rgba->pixels);
        for (int y = 0; y < m.height; ++y) {
            for (int x = 0; x < m.width; ++x) {
                const unsigned char a = bytes[y * rgba->pitch + x * 4 + 3];
                m.alpha[static_cast<std::size_t>(y * m.width + x)] = static_cast<float>(a) / 255.0f;
                if (a > 8) {
                    m.inkLeft = std::min(m.inkLeft, x);
                    m.inkTop = std::min(m.inkTop, y);
                    m.inkRight = std::max(m.inkRight, x + 1);
                    m.inkBottom = std::max(m.inkBottom, y + 1);
                }
            }
        }
        if (m.inkRight <= m.inkLeft) {
            m.inkLeft = m.inkTop = m.inkRight = m.inkBottom = 0;
        }
        return m;
    }

    // Largest size up to maxSize whose ink fits the box (with room for the outline).
    int fit(Face face, const std::string& text, int maxSize, float maxWidth, float maxHeight,
            int outline = 0) {
        for (int size = maxSize; size > 6; --size) {
            const TextMask m = mask(face, size, text);
            if (static_cast<float>(m.inkWidth() + 2 * outline) <= maxWidth &&
                static_cast<float>(m.inkHeight() + 2 * outline) <= maxHeight) {
                return size;
            }
        }
        return 6;
    }

private:
    struct SurfaceFree {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    struct FontClose {
        void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
    };
    using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;
    using FontPtr = std::unique_ptr<TTF_Font, FontClose>;

    TTF_Font* open(Face face, int size) {
        const auto key = std::make_pair(face, size);
        auto found = fonts_.find(key);
        if (found != fonts_.end()) {
            return found->second.get();
        }
        const std::string& path = face == Face::Bold ? boldPath_ : regularPath_;
        FontPtr font(TTF_OpenFont(path.c_str(), size));
        if (!font) {
            throw std::runtime_error("cannot open font " + path + ": " + TTF_GetError());
        }
        TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
        TTF_Font* raw = font.get();
        fonts_.emplace(key, std::move(font));
        return raw;
    }

    std::string boldPath_;
    std::string regularPath_;
    std::map<std::pair<Face, int>, FontPtr> fonts_;
};

namespace detail {

// Composites the mask with its ink centre on centre; paint gets the position within the ink box
// (0 at the top, 1 at the bottom) so gradients follow the letters.
// The mask is in stored pixels, centre and paint's p in design pixels.
template <class Paint>
void stamp(Image& img, const TextMask& m, Vec2 centre, Paint paint, float opacity = 1.0f) {
    const auto k = static_cast<float>(img.density());
    const float inkCx = static_cast<float>(m.inkLeft + m.inkRight) * 0.5f;
    const float inkCy = static_cast<float>(m.inkTop + m.inkBottom) * 0.5f;
    const int left = static_cast<int>(std::lround(centre.x * k - inkCx));
    const int top = static_cast<int>(std::lround(centre.y * k - inkCy));
    const float inkH = static_cast<float>(std::max(m.inkHeight(), 1));
    for (int y = 0; y < m.height; ++y) {
        const float t = clamp01((static_cast<float>(y - m.inkTop) + 0.5f) / inkH);
        for (int x = 0; x < m.width; ++x) {
            const float a = m.at(x, y);
            if (a > 0.0f) {
                const Vec2 p = designPoint(img, left + x, top + y);
                img.blend(left + x, top + y, paint(p, t), a * opacity);
            }
        }
    }
}

} // namespace detail

// Draws text centred on its visible ink: shadow, then outline, then the gradient fill. Sizes are
// design pixels; the letters are rasterised at the picture's density.
inline void drawText(Image& img, Typesetter& ts, const std::string& text, Vec2 centre,
                     const TextStyle& style) {
    const int k = img.density();
    const TextMask body = ts.mask(style.face, style.size * k, text);
    if (style.outline > 0) {
        const TextMask rim = ts.mask(style.face, style.size * k, text, style.outline * k);
        if (style.shadowColour.a > 0.0f) {
            detail::stamp(img, rim, {centre.x + style.shadowDx, centre.y + style.shadowDy},
                          [&](Vec2, float) { return style.shadowColour; });
        }
        detail::stamp(img, rim, centre, [&](Vec2, float) { return style.outlineColour; });
    } else if (style.shadowColour.a > 0.0f) {
        detail::stamp(img, body, {centre.x + style.shadowDx, centre.y + style.shadowDy},
                      [&](Vec2, float) { return style.shadowColour; });
    }
    if (style.paint) {
        detail::stamp(img, body, centre, style.paint);
    } else {
        detail::stamp(img, body, centre,
                      [&](Vec2, float t) { return mix(style.top, style.bottom, t); });
    }
}

} // namespace assetgen
