/*
 * Turns scene object handles into references that can be used without a null test. requireText and
 * requireButton both go through requireObject first, so a handle that yields no object and an
 * object that lacks the component end in different errors, each naming the part by the caller's
 * `what`.
 */
#include "home/RequiredParts.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <stdexcept>
#include <string>

engine::ObjectRef refTo(engine::SceneObject* object) {
    return object != nullptr ? object->ref() : engine::ObjectRef();
}

engine::SceneObject& requireObject(const engine::ObjectRef& object, std::string_view what) {
    // The handle is resolved anew on each call, so callers ask again when they need the part
    // instead of keeping the reference.
    engine::SceneObject* found = object.get();
    if (found == nullptr) {
        throw std::runtime_error("The home scene has no object for " + std::string(what));
    }
    return *found;
}

engine::Text& requireText(const engine::ObjectRef& object, std::string_view what) {
    auto* text = requireObject(object, what).getComponent<engine::Text>();
    if (text == nullptr) {
        throw std::runtime_error("The object for " + std::string(what) + " has no text label");
    }
    return *text;
}

engine::Button& requireButton(const engine::ObjectRef& object, std::string_view what) {
    auto* button = requireObject(object, what).getComponent<engine::Button>();
    if (button == nullptr) {
        throw std::runtime_error("The object for " + std::string(what) + " has no button");
    }
    return *button;
}
