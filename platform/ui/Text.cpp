#include "platform/ui/Text.h"

#include "platform/assets/Resources.h"
#include "platform/core/Log.h"

#include <SDL_ttf.h>

#include <memory>

namespace engine {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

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

} // namespace

std::shared_ptr<Texture> Text::glyphs(Resources& resources, int wrapWidth) {
    Key key{text, fontSize, font, fontStyle, alignment, wrap ? std::max(wrapWidth, 1) : 0};
    if (hasCache_ && key == cachedKey_) {
        return cached_;
    }
    hasCache_ = true;
    cachedKey_ = key;
    cached_.reset();
    if (text.empty() || fontSize <= 0) {
        return cached_;
    }
    TTF_Font* ttf = resources.font(font, fontSize);
    if (ttf == nullptr) {
        return cached_;
    }
    TTF_SetFontStyle(ttf, fontStyle == FontStyle::Bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    TTF_SetFontWrappedAlign(ttf, wrappedAlign(alignment));
    const SDL_Color white{255, 255, 255, 255};
    SurfacePtr rendered(key.wrapWidth > 0
                            ? TTF_RenderUTF8_Blended_Wrapped(ttf, text.c_str(), white,
                                                             static_cast<Uint32>(key.wrapWidth))
                            : TTF_RenderUTF8_Blended(ttf, text.c_str(), white));
    TTF_SetFontStyle(ttf, TTF_STYLE_NORMAL);
    if (!rendered) {
        Log::error(std::string("Cannot render text: ") + TTF_GetError());
        return cached_;
    }
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        return cached_;
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) *
                                     static_cast<std::size_t>(rgba->h) * 4);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) +
                          static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        std::copy(row, row + rgba->w * 4,
                  pixels.begin() + static_cast<std::ptrdiff_t>(y) * rgba->w * 4);
    }
    cached_ = std::make_shared<Texture>(rgba->w, rgba->h, std::move(pixels));
    cached_->name = "text";
    return cached_;
}

} // namespace engine
