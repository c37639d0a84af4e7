#pragma once

#include <string>

namespace engine {
class SceneObject;
}

// What the ticket controller's parts share about the ticket scene's objects.
namespace ticket_scene {

// The tag of the cells' amount labels.
inline constexpr const char* TAG_AMOUNTS = "Amounts";

// Sets the label on `object`; a missing object or label is a broken scene and throws.
void setText(engine::SceneObject* object, const std::string& text);

// Plays the object's animation from its start, where it has one.
void playDefaultClip(engine::SceneObject& object);

} // namespace ticket_scene
