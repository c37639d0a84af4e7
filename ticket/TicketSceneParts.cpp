/*
 * Looks up a component on a scene object and acts on it; a missing label throws
 * std::runtime_error, a missing animation is skipped.
 */
#include "ticket/TicketSceneParts.h"

#include "platform/anim/Animation.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

#include <stdexcept>

namespace ticket_scene {

void setText(engine::SceneObject* object, const std::string& text) {
    // Null must be ruled out first, since the lookup and the second error's name() both
    // dereference the object.
    if (object == nullptr) {
        throw std::runtime_error("a label the ticket scene needs is missing");
    }
    auto* label = object->getComponent<engine::Text>();
    if (label == nullptr) {
        throw std::runtime_error("\"" + object->name() + "\" has no text label");
    }
    label->text = text;
}

void playDefaultClip(engine::SceneObject& object) {
    if (auto* animation = object.getComponent<engine::Animation>()) {
        animation->Play();
    }
}

} // namespace ticket_scene
