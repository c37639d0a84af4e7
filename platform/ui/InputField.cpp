#include "platform/ui/InputField.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

#include <cmath>

namespace engine {

std::size_t utf8Length(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char c : text) {
        n += (c & 0xC0u) != 0x80u ? 1 : 0;
    }
    return n;
}

void InputField::type(std::string_view typed) {
    if (!interactable) {
        return;
    }
    std::size_t i = 0;
    while (i < typed.size()) {
        std::size_t len = 1;
        const auto c = static_cast<unsigned char>(typed[i]);
        if (c >= 0xF0) {
            len = 4;
        } else if (c >= 0xE0) {
            len = 3;
        } else if (c >= 0xC0) {
            len = 2;
        }
        len = std::min(len, typed.size() - i);
        if (c < 0x20 || c == 0x7F) {
            ++i; // control characters never enter a one-line field
            continue;
        }
        if (characterLimit > 0 && utf8Length(text) >= static_cast<std::size_t>(characterLimit)) {
            break;
        }
        text.append(typed.substr(i, len));
        i += len;
    }
}

void InputField::backspace() {
    if (!interactable) {
        return;
    }
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((c & 0xC0u) != 0x80u) {
            break;
        }
    }
}

void InputField::refreshDisplay(double time) {
    if (SceneObject* label = gameObject().findChild("Text")) {
        if (auto* t = label->getComponent<Text>()) {
            // The caret is drawn by the renderer, so the label always holds the plain text.
            t->text = text;
            caretVisible_ = focused_ && std::fmod(time, 1.0) < 0.5;
        }
    }
    if (SceneObject* placeholder = gameObject().findChild("Placeholder")) {
        if (auto* t = placeholder->getComponent<Text>()) {
            t->enabled = text.empty() && !focused_;
        }
    }
}

} // namespace engine
