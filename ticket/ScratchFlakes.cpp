/*
 * Throws small coloured squares off a scratched spot and lets them fall and fade. emit starts
 * flakes in a fixed ring of slots, whose scene objects are made once on first use and then
 * switched on and off. update moves the live ones every frame and retires them when their time is
 * up. The live flag decides which slots update touches.
 */
#include "ticket/ScratchFlakes.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

constexpr float GRAVITY = 6.0f;      // world units a second, squared
constexpr float FLAKE_PIXELS = 5.0f; // side on screen at 100 pixels a unit
constexpr const char* OBJECT_NAME = "ScratchFlakes";

} // namespace

// Finds the scene's existing component first, so repeated calls share one ring of flakes.
ScratchFlakes& ScratchFlakes::of(engine::Scene& scene) {
    if (auto* flakes = scene.findComponent<ScratchFlakes>()) {
        return *flakes;
    }
    return scene.createObject(OBJECT_NAME).addComponent<ScratchFlakes>();
}

float ScratchFlakes::random(float low, float high) {
    // Keeps 24 bits because a float holds every integer of that size exactly. The divisor is the
    // largest such value, so both low and high can come up.
    const std::uint32_t bits = bits_.next();
    return low + (high - low) * static_cast<float>(bits & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

ScratchFlakes::Flake& ScratchFlakes::nextSlot() {
    // The sprite's last value is 1 / (5 / 100) = 20 pixels a unit, which makes the one-pixel
    // texture 0.05 units wide.
    if (!made_) {
        // One white square, tinted per flake.
        sprite_ = {std::make_shared<engine::Texture>(1, 1, engine::Color::white()), "flake",
                   1.0f / (FLAKE_PIXELS / 100.0f)};
        sprite_.texture->name = "flake";
        for (int i = 0; i < MAX_FLAKES; ++i) {
            engine::SceneObject& o =
                scene().createObject("Flake" + std::to_string(i), &gameObject());
            auto& display = o.addComponent<engine::SpriteRenderer>();
            display.sprite = sprite_;
            display.sortingOrder = SORTING_ORDER;
            o.setActive(false);
            flakes_[static_cast<std::size_t>(i)].object = o.ref();
        }
        made_ = true;
    }
    Flake& slot = flakes_[static_cast<std::size_t>(next_)];
    // The ring wraps without checking live, so when all slots are busy the flake started longest
    // ago is restarted.
    next_ = (next_ + 1) % MAX_FLAKES;
    return slot;
}

void ScratchFlakes::emit(engine::Vec2 world, engine::Color colour, int count) {
    // A fully transparent colour would show nothing, so it uses up no slots.
    if (colour.a <= 0.0f) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        Flake& f = nextSlot();
        engine::SceneObject* o = f.object.get();
        // The object may have been destroyed; its slot is passed over and this flake is dropped.
        if (o == nullptr) {
            continue;
        }
        f.position = {world.x + random(-0.1f, 0.1f), world.y + random(-0.1f, 0.1f)};
        // Flung aside and a little up, so that most land beside the cover, where they show.
        f.velocity = {random(-1.4f, 1.4f), random(0.0f, 0.9f)};
        f.colour = colour;
        // A head start in age shortens the flake's life by up to 0.15 seconds, and it starts
        // slightly faded to match.
        f.age = random(0.0f, 0.15f); // not all of them the same length
        f.live = true;
        o->transform().setPosition({f.position.x, f.position.y, 0.0f});
        o->transform().localRotationZ = random(0.0f, 90.0f);
        o->getComponent<engine::SpriteRenderer>()->color = colour;
        o->setActive(true);
    }
}

int ScratchFlakes::liveCount() const {
    return static_cast<int>(
        std::count_if(flakes_.begin(), flakes_.end(), [](const Flake& f) { return f.live; }));
}

void ScratchFlakes::update() {
    const float dt = time().deltaTime;
    for (Flake& f : flakes_) {
        if (!f.live) {
            continue;
        }
        engine::SceneObject* o = f.object.get();
        f.age += dt;
        // Checked before the object is used below, so a flake whose object is gone just stops
        // being live.
        if (o == nullptr || f.age >= LIFE_SECONDS) {
            f.live = false;
            if (o != nullptr) {
                o->setActive(false);
            }
            continue;
        }
        // Velocity changes before position, so this frame's gravity already counts in this frame's
        // move.
        f.velocity.y -= GRAVITY * dt;
        f.position = {f.position.x + f.velocity.x * dt, f.position.y + f.velocity.y * dt};
        o->transform().setPosition({f.position.x, f.position.y, 0.0f});
        engine::Color c = f.colour;
        // Fades from the stored starting colour, not the shown one, so the loss does not compound:
        // at half of LIFE_SECONDS the alpha is half its start.
        c.a *= 1.0f - f.age / LIFE_SECONDS;
        o->getComponent<engine::SpriteRenderer>()->color = c;
    }
}
