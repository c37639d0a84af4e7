/*
 * Turns each control of the top focus layer into a vertical span and tests the band's height
 * against those spans and the screen edges. Horizontal position is ignored, so a control blocks
 * its heights wherever it stands across the screen. Nothing is moved here: ToastQueue applies the
 * result, and passes the usual centre each time, so the band returns there once the way is free.
 */
#include "ui/ToastPlacement.h"

#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Services.h"
#include "platform/device/Device.h"
#include "platform/ui/FocusLayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Room kept between the band and a button it moved away from.
constexpr float GAP = 6.0f;

struct Span {
    float low;
    float high;
};

// Spans that merely touch do not cross, so a band may sit flush against a widened button.
bool crosses(const Span& a, const Span& b) {
    return a.low < b.high && b.low < a.high;
}

} // namespace

float clearBandCentre(const engine::Scene& scene, const engine::SceneObject& band,
                      float usualCentre) {
    const engine::RectTransform* rect = band.rectTransform();
    if (rect == nullptr) {
        return usualCentre;
    }
    const float half = rect->size().y * 0.5f;
    const auto& device = scene.host().services().get<engine::Device>();
    const engine::Vec2 screen{static_cast<float>(device.screenWidth()),
                              static_cast<float>(device.screenHeight())};

    std::vector<Span> taken;
    for (const engine::SceneObject* o : engine::topFocusLayer(scene, screen).controls) {
        const engine::Rect r = o->rectTransform()->worldBounds();
        taken.push_back({r.y - GAP, r.y + r.height + GAP});
    }
    const auto fits = [&](float centre) {
        const Span span{centre - half, centre + half};
        if (span.low < 0.0f || span.high > screen.y) {
            return false;
        }
        return std::none_of(taken.begin(), taken.end(),
                            [&](const Span& t) { return crosses(span, t); });
    };
    if (fits(usualCentre)) {
        return usualCentre;
    }
    // The band can sit right above or right below each button, or against a screen edge.
    std::vector<float> candidates{half, screen.y - half};
    for (const Span& t : taken) {
        candidates.push_back(t.high + half);
        candidates.push_back(t.low - half);
    }
    // With a 100-high band usually centred at 200 and a button from 180 to 240, the span taken is
    // 174 to 246; the candidates beside it are 296 and 124, and 124 wins if free, being 76 away
    // rather than 96.
    float best = usualCentre;
    // Negative means nothing has fitted yet; on a tie the earlier candidate stays.
    float bestDistance = -1.0f;
    for (const float c : candidates) {
        const float distance = std::fabs(c - usualCentre);
        if (fits(c) && (bestDistance < 0.0f || distance < bestDistance)) {
            best = c;
            bestDistance = distance;
        }
    }
    return best;
}
