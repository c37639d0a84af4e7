/*
 * Runs a button's click and chooses its tint. The event system calls click() and sets the pressed
 * and highlight flags that tint() reads. A binding whose target or handler cannot be found is
 * logged and the click goes on with the next.
 */
#include "platform/ui/Button.h"

#include "platform/core/ErrorGuard.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Script.h"

namespace engine {

void Button::click() {
    if (!interactable) {
        return;
    }
    // Copies: a handler may load a scene or change these lists.
    const auto bindings = onClick;
    for (const Binding& b : bindings) {
        SceneObject* target = b.target.get();
        if (target == nullptr) {
            Log::error("Button \"" + gameObject().name() + "\": the target of '" + b.handler +
                       "' is gone");
            continue;
        }
        bool handled = false;
        for (const auto& c : target->components()) {
            // The first script that has the handler gets the call; others on the same object are
            // not asked.
            if (auto* s = dynamic_cast<Script*>(c.get());
                s != nullptr && s->hasHandler(b.handler)) {
                s->invokeHandler(b.handler);
                handled = true;
                break;
            }
        }
        if (!handled) {
            Log::error("Button \"" + gameObject().name() + "\": no handler '" + b.handler +
                       "' on \"" + target->name() + "\"");
        }
    }
    // Copied only now, so a listener added by a binding's handler runs in this click, while one
    // added by a listener waits for the next.
    const auto calls = listeners;
    for (const auto& call : calls) {
        guardedCall("Button \"" + gameObject().name() + "\" listener", call);
    }
}

Color Button::tint() const {
    // Disabled wins over pressed, and pressed over highlighted.
    if (!interactable) {
        return disabledColor;
    }
    if (pressed_) {
        return pressedColor;
    }
    return highlighted() ? hoverColor : normalColor;
}

} // namespace engine
