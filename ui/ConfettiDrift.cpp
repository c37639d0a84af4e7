#include "ui/ConfettiDrift.h"

#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Xorshift.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The background's own confetti colours, a little see-through.
const std::array<engine::Color, 5> COLOURS{{
    {1.0f, 0.42f, 0.62f, 0.8f},
    {1.0f, 0.84f, 0.3f, 0.8f},
    {0.3f, 0.85f, 0.8f, 0.8f},
    {0.7f, 0.55f, 1.0f, 0.8f},
    {0.55f, 0.9f, 0.45f, 0.8f},
}};

// A small fixed sequence, the same on every run.
class Sequence {
public:
    float next(float low, float high) {
        // Steps through 10000 even values and never quite reaches high: a remainder of 5000
        // between 8 and 22 gives 15.
        return low + (high - low) * static_cast<float>(bits_.next() % 10000u) / 10000.0f;
    }

private:
    engine::Xorshift32 bits_{0x2545F491u};
};

constexpr float TWO_PI = 6.2831853f;
// A burst falls this much faster than the idle drift, and its pieces start up to this share
// of the height above the top, so that they come in one after another.
constexpr double ONCE_SPEEDUP = 4.0;
constexpr double ONCE_STAGGER = 0.6;

} // namespace

ConfettiDrift::ConfettiDrift() {
    bindField("once", &once);
}

void ConfettiDrift::start() {
    Sequence seq;
    pieces.clear();
    for (int i = 0; i < PIECES; ++i) {
        Piece p;
        p.startX = seq.next(0.0f, 1.0f);
        p.startY = seq.next(0.0f, 1.0f);
        p.fallSpeed = seq.next(22.0f, 48.0f);
        p.swayAmplitude = seq.next(8.0f, 22.0f);
        p.swaySpeed = seq.next(0.3f, 0.8f);
        p.phase = seq.next(0.0f, 1.0f);
        p.width = seq.next(8.0f, 14.0f);
        p.height = seq.next(12.0f, 20.0f);
        pieces.push_back(p);
    }
    shown.clear();
    for (int i = 0; i < PIECES; ++i) {
        engine::SceneObject& piece = scene().createObject("Confetti", &gameObject());
        auto& rect = piece.addComponent<engine::RectTransform>();
        // Anchors the piece to the bottom-left corner, the origin that placeOf counts from.
        rect.anchorMin = rect.anchorMax = {0.0f, 0.0f};
        auto& image = piece.addComponent<engine::Image>();
        image.color = COLOURS[static_cast<std::size_t>(i) % COLOURS.size()];
        // Keeps the pieces from catching presses meant for the buttons.
        image.raycastTarget = false;
        shown.push_back(piece.ref());
    }
    // Puts the pieces in place at once, so they are not first seen at their default position.
    update();
}

ConfettiDrift::Place ConfettiDrift::placeOf(int index, double t, float width, float height) const {
    const Piece& p = pieces.at(static_cast<std::size_t>(index));
    if (once) {
        // From above the top edge down, one time: below the bottom edge it stays gone.
        const double fallen = t * p.fallSpeed * ONCE_SPEEDUP - p.startY * height * ONCE_STAGGER;
        Place place;
        place.y = static_cast<float>(static_cast<double>(height) - fallen);
        const double sway = std::sin(TWO_PI * (p.phase + t * p.swaySpeed));
        place.x = p.startX * width + static_cast<float>(sway) * p.swayAmplitude;
        const double tumble = std::cos(TWO_PI * (p.phase + t * p.swaySpeed * 1.7));
        place.width = std::max(2.0f, p.width * static_cast<float>(std::fabs(tumble)));
        return place;
    }
    const double span = static_cast<double>(height) + p.height * 2.0;
    // Falls from the top, wraps round below the bottom edge.
    const double fallen = std::fmod(p.startY * span + t * p.fallSpeed, span);
    Place place;
    place.y = static_cast<float>(span - fallen) - p.height;
    const double sway = std::sin(TWO_PI * (p.phase + t * p.swaySpeed));
    place.x = p.startX * width + static_cast<float>(sway) * p.swayAmplitude;
    // Tumbling: it turns edge-on and back.
    const double tumble = std::cos(TWO_PI * (p.phase + t * p.swaySpeed * 1.7));
    place.width = std::max(2.0f, p.width * static_cast<float>(std::fabs(tumble)));
    return place;
}

void ConfettiDrift::update() {
    elapsed += time().deltaTime;
    const engine::RectTransform* area = gameObject().rectTransform();
    if (area == nullptr) {
        return;
    }
    const engine::Vec2 size = area->size();
    for (int i = 0; i < static_cast<int>(shown.size()); ++i) {
        engine::SceneObject* piece = shown[static_cast<std::size_t>(i)].get();
        if (piece == nullptr) {
            continue;
        }
        const Place place = placeOf(i, elapsed, size.x, size.y);
        const float pieceHeight = pieces[static_cast<std::size_t>(i)].height;
        if (once && place.y < -pieceHeight) {
            scene().destroy(*piece); // fallen through: the burst is over for this one
            continue;
        }
        if (once) {
            // Not drawn before it enters at the top edge.
            if (auto* image = piece->getComponent<engine::Image>()) {
                image->enabled = place.y + pieceHeight <= size.y;
            }
        }
        auto* rect = piece->rectTransform();
        // Whole pixels: the fills stay crisp and cheap.
        rect->anchoredPosition = {std::round(place.x), std::round(place.y)};
        rect->sizeDelta = {std::round(place.width),
                           std::round(pieces[static_cast<std::size_t>(i)].height)};
    }
}
