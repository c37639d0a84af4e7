/*
 * Binds three scene objects and a "Press" handler by name, then works on them from three sides:
 * the frame update turns the spinner, a routine pulses its opacity, and presses recolour the
 * marker and rewrite the label. Each reference is tested before use, so a scene may leave some
 * unset.
 */
#include "app/DemoController.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"

DemoController::DemoController() {
    bindField("spinner", &spinner);
    bindField("marker", &marker);
    bindField("label", &label);
    registerHandler("Press", [this] { Press(); });
}

void DemoController::start() {
    startRoutine(blink(), "blink");
}

void DemoController::update() {
    if (spinner) {
        spinner->transform().rotate(90.0f * time().deltaTime);
    }
}

void DemoController::Press() {
    ++presses;
    if (marker) {
        if (auto* sprite = marker->getComponent<engine::SpriteRenderer>()) {
            sprite->color =
                presses % 2 == 1 ? engine::Color{0.1f, 0.9f, 0.2f, 1.0f} : engine::Color::white();
        }
    }
    if (label) {
        if (auto* text = label->getComponent<engine::Text>()) {
            text->text = "Pressed " + std::to_string(presses) + (presses == 1 ? " time" : " times");
        }
    }
}

engine::Routine DemoController::blink() {
    while (true) {
        co_await engine::waitSeconds(0.5f);
        if (spinner) {
            if (auto* sprite = spinner->getComponent<engine::SpriteRenderer>()) {
                // The threshold lies between the two values, so 1.0 goes to 0.6 and back without
                // an exact float comparison.
                sprite->color.a = sprite->color.a > 0.9f ? 0.6f : 1.0f;
            }
        }
    }
}
