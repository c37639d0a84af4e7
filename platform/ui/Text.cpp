#include "platform/ui/Text.h"

#include "platform/assets/Resources.h"
#include "platform/backend/SdlHandles.h"
#include "platform/core/Log.h"
#include "platform/render/SurfacePixels.h"

#include <SDL_ttf.h>

#include <memory>

namespace engine {
namespace {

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
    cached_ = textureFromSurface(rendered.get());
    if (!cached_) {
        return cached_;
    }
    cached_->name = "text";
    return cached_;
}

} // namespace engine
