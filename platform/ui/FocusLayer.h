#pragma once
// The part of the UI the keyboard works on: everything drawn above the topmost panel that
// covers the whole screen and stops clicks (a modal panel, a dialog), or the whole UI when no
// panel is open. Its buttons and text fields, in reading order, are what Tab walks.

#include "platform/core/Math.h"

#include <vector>

namespace engine {

class Button;
class InputField;
class Scene;
class SceneObject;

struct FocusLayer {
    SceneObject* panel = nullptr;         // the covering panel; null: the scene's own UI
    std::vector<SceneObject*> focusables; // interactable, visible buttons and text fields
    std::vector<SceneObject*> controls;   // every visible button and text field, greyed or not
    Button* cancel = nullptr;             // what Escape clicks (the topmost marked one)
    Button* submit = nullptr;             // what Return in a text field clicks
    SceneObject* first = nullptr;         // where Tab starts: a marked button, else the first
};

FocusLayer topFocusLayer(const Scene& scene, Vec2 screenSize);

// The topmost panel opened over the whole screen: a covering graphic that stops clicks and holds
// labels of its own. A fade's veil (no labels) and a button are not panels. Null when none is.
SceneObject* openPanel(const Scene& scene, Vec2 screenSize);

} // namespace engine
