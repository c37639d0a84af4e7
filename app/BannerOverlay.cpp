/*
 * Scales the banner's picture to the full width of the screen in its own proportions, and draws
 * nothing while the banner is hidden, unnamed or without a texture.
 */
#include "app/BannerOverlay.h"

#include "platform/assets/Resources.h"
#include "platform/render/Renderer.h"
#include "platform/services/Advertising.h"

#include <algorithm>

void drawBanner(engine::Renderer& r, engine::Resources& resources, const engine::Advertising& ads) {
    const engine::BannerState banner = ads.banner();
    if (!banner.visible || banner.resource.empty()) {
        return;
    }
    auto texture = resources.texture(banner.resource);
    if (!texture) {
        return;
    }
    const float w = static_cast<float>(r.width());
    // A 320 x 50 picture on a 540 wide screen comes out 84.375 high; max keeps a zero width from
    // dividing.
    const float h = w * static_cast<float>(texture->height()) /
                    static_cast<float>(std::max(1, texture->width()));
    // Zero is the bottom edge, kept for positions other than Middle and Top.
    float y = 0.0f;
    if (banner.position == engine::BannerPosition::Middle) {
        y = (static_cast<float>(r.height()) - h) * 0.5f;
    } else if (banner.position == engine::BannerPosition::Top) {
        y = static_cast<float>(r.height()) - h;
    }
    r.drawTexture(texture, {0.0f, y, w, h}, engine::Color::white());
}
