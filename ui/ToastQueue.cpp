#include "ui/ToastQueue.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "ui/ToastPlacement.h"

#include <algorithm>

namespace {

// Seconds of rounding left over from summed frame times that still count as none.
constexpr float DONE = 1e-4f;

} // namespace

ToastQueue& ToastQueue::of(engine::SceneObject& canvas) {
    if (auto* queue = canvas.getComponent<ToastQueue>()) {
        return *queue;
    }
    return canvas.addComponent<ToastQueue>();
}

void ToastQueue::add(engine::SceneObject& band, float seconds) {
    std::erase_if(turns, [](const Turn& t) { return !t.band; });
    turns.push_back({band.ref(), band.transform().position().y, seconds, false});
    if (turns.size() == 1) {
        showFront();
    } else {
        band.setActive(false);
    }
}

void ToastQueue::limit(const engine::SceneObject& band, float seconds) {
    for (Turn& t : turns) {
        if (t.band.get() == &band) {
            t.left = std::min(t.left, seconds);
        }
    }
}

void ToastQueue::showFront() {
    if (turns.empty()) {
        return;
    }
    Turn& front = turns.front();
    if (engine::SceneObject* band = front.band.get()) {
        front.shown = true;
        band->setActive(true);
        const engine::Vec3 at = band->transform().position();
        band->transform().setPosition(
            {at.x, clearBandCentre(scene(), *band, front.usualCentre), at.z});
    }
}

void ToastQueue::update() {
    // A band removed by other means (its scene object destroyed) gives up its turn.
    while (!turns.empty() && !turns.front().band) {
        turns.pop_front();
        showFront();
    }
    if (turns.empty()) {
        return;
    }
    Turn& front = turns.front();
    if (!front.shown) {
        showFront();
    }
    front.left -= time().deltaTime;
    engine::SceneObject* band = front.band.get();
    if (front.left <= DONE) {
        scene().destroy(*band);
        turns.pop_front();
        showFront();
        return;
    }
    // Buttons come and go under it (a panel opens, RESUME TICKET shows): it moves clear.
    const engine::Vec3 at = band->transform().position();
    band->transform().setPosition({at.x, clearBandCentre(scene(), *band, front.usualCentre), at.z});
}
