// A frame drawn by its changes equals the frame drawn whole, for draws at fractional places and
// sizes, stretched and turned, at output scales that put their edges between output pixels:
// every output pixel a draw touches lies in the boxes its change is drawn again in.

#include "platform/render/Renderer.h"

#include "support/BlankScene.h"
#include "support/SurfaceRenderer.h"

#include "platform/core/Scene.h"
#include "platform/render/Texture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::Rect;
using engine::Renderer;
using engine::Texture;
using enginetest::firstDifference;

// Large enough that the few moving draws stay well under the share of the screen past which a
// frame is drawn whole.
constexpr int VIEW_W = 240;
constexpr int VIEW_H = 200;

// A small picture with blended edges and a few colours, so a pixel of it out of place shows.
std::shared_ptr<Texture> patchwork() {
    constexpr int W = 9;
    constexpr int H = 7;
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const bool edge = x == 0 || y == 0 || x == W - 1 || y == H - 1;
            rgba.push_back(static_cast<std::uint8_t>(40 + x * 23));
            rgba.push_back(static_cast<std::uint8_t>(220 - y * 29));
            rgba.push_back(static_cast<std::uint8_t>((x + y) % 2 == 0 ? 250 : 90));
            rgba.push_back(edge ? 140 : 255);
        }
    }
    return std::make_shared<Texture>(W, H, std::move(rgba));
}

// Frame `f`'s draws: still stripes under a blended fill, a stretched picture and a turned one,
// each moved by a fraction of a unit a frame, and a still picture beside each moving one's box.
void drawFrame(Renderer& r, const std::shared_ptr<Texture>& picture, int f) {
    const float t = static_cast<float>(f);
    for (int i = 0; i < 12; ++i) {
        const float x = 6.5f + 19.25f * static_cast<float>(i);
        r.fillRect({x, 10.5f, 9.75f, 180.25f},
                   {0.1f + 0.07f * static_cast<float>(i), 0.6f, 0.3f, 0.85f});
    }
    r.drawTexture(picture, {30.25f, 120.5f, 9, 7}, Color::white());
    r.drawTexture(picture, {150.75f, 40.5f, 9, 7}, Color::white());
    r.fillRect({10.5f + 0.375f * t, 20.25f + 0.625f * t, 7.75f, 5.5f}, {0.9f, 0.2f, 0.1f, 0.6f});
    r.drawTexture(picture, {40.5f - 0.3125f * t, 110.75f + 0.4375f * t, 12.5f, 9.25f},
                  {1.0f, 0.9f, 0.8f, 1.0f});
    r.drawTexture(picture, {160.25f + 0.5f * t, 50.5f - 0.25f * t, 16.5f, 10.25f}, Color::white(),
                  17.0f + 3.0f * t);
}

// Scaled copies sampled between pixels, as the window draws them: they reach the furthest.
struct LinearScaling {
    LinearScaling() { SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1"); }
    ~LinearScaling() { SDL_ResetHint(SDL_HINT_RENDER_SCALE_QUALITY); }
    LinearScaling(const LinearScaling&) = delete;
    LinearScaling& operator=(const LinearScaling&) = delete;
};

class DamageMargin : public ::testing::TestWithParam<float> {};

TEST_P(DamageMargin, AFrameDrawnByItsChangesEqualsTheFrameDrawnWhole) {
    const float scale = GetParam();
    const LinearScaling linear;
    enginetest::BlankScene blank;
    const std::shared_ptr<Texture> picture = patchwork();
    enginetest::SurfaceRenderer changes(VIEW_W, VIEW_H, scale);
    enginetest::SurfaceRenderer whole(VIEW_W, VIEW_H, scale);
    int frame = 0;
    const auto overlay = [&picture, &frame](Renderer& r) { drawFrame(r, picture, frame); };
    changes.renderer().setOverlay(overlay);
    whole.renderer().setOverlay(overlay);
    for (frame = 0; frame < 24; ++frame) {
        changes.renderer().render(blank.fx.scene(), blank.fx.engine().resources());
        whole.renderer().redrawAll();
        whole.renderer().render(blank.fx.scene(), blank.fx.engine().resources());
        ASSERT_EQ(firstDifference(changes.pixels(), whole.pixels(), whole.width()), "")
            << "frame " << frame << " at scale " << scale;
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, DamageMargin,
                         ::testing::Values(1.0f, 1.25f, 1.5f, 2.0f, 0.75f, 0.5f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             return "Scale" +
                                    std::to_string(static_cast<int>(std::lround(info.param * 100)));
                         });

} // namespace
