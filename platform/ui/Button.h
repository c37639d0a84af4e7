#pragma once
// A pressable UI control. A press that starts and ends on the button clicks it; a click calls
// the bound handlers (scene files bind a target object's script handler by name) and then the
// listeners code added. Not interactable: drawn dimmed and never clicks.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectRef.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Button : public Component {
public:
    std::string typeName() const override { return "Button"; }

    struct Binding {
        ObjectRef target;
        std::string handler;
    };

    bool interactable = true;
    std::vector<Binding> onClick;
    std::vector<std::function<void()>> listeners;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Runs every binding and listener, each under the error guard.
    void click();
    bool pressed() const { return pressed_; }
    // Tint the renderer applies to the button's own picture.
    Color tint() const;

private:
    friend class EventSystem;
    bool pressed_ = false;
};

} // namespace engine
