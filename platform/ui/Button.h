#pragma once
// A pressable UI control. A press that starts and ends on the button clicks it; a click calls
// the bound handlers (scene files bind a target object's script handler by name) and then the
// listeners code added. Not interactable: drawn dimmed and never clicks. Under the mouse or the
// keyboard's focus ring it is drawn highlighted.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectRef.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Button : public Component {
public:
    SCENE_TYPE_NAME(Button)

    struct Binding {
        ObjectRef target;
        std::string handler;
    };

    bool interactable = true;
    std::vector<Binding> onClick;
    std::vector<std::function<void()>> listeners;
    // Escape clicks the cancel button of the panel on top; Return in a text field clicks its
    // panel's submit button.
    bool cancel = false;
    bool submit = false;
    // Where Tab puts the focus ring first on its panel (else the first in reading order): the
    // safe choice of a question, a screen's main button.
    bool firstFocus = false;
    // Off: the keyboard's focus ring passes it by (a banner is clicked, never walked to).
    bool focusable = true;
    Color normalColor = Color::white();
    Color hoverColor{0.9f, 0.9f, 0.9f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Runs every binding and listener, each under the error guard.
    void click();
    bool pressed() const { return pressed_; }
    // Under the mouse, or holding the keyboard focus ring.
    bool highlighted() const { return hovered_ || ringFocused_; }
    // Tint the renderer applies to the button's own picture.
    Color tint() const;

private:
    friend class EventSystem;
    bool pressed_ = false;
    bool hovered_ = false;
    bool ringFocused_ = false;
};

} // namespace engine
