#include "platform/input/Input.h"

namespace engine {

int Input::buttonIndex(std::string_view name) {
    if (name == "Fire1") {
        return 0;
    }
    if (name == "Fire2") {
        return 1;
    }
    return -1;
}

bool Input::getButton(std::string_view name) const {
    const int i = buttonIndex(name);
    return i >= 0 && (buttons_[static_cast<std::size_t>(i)].held ||
                      buttons_[static_cast<std::size_t>(i)].down);
}

bool Input::getButtonDown(std::string_view name) const {
    const int i = buttonIndex(name);
    return i >= 0 && buttons_[static_cast<std::size_t>(i)].down;
}

bool Input::getButtonUp(std::string_view name) const {
    const int i = buttonIndex(name);
    return i >= 0 && buttons_[static_cast<std::size_t>(i)].up;
}

void Input::setButton(int button, bool down) {
    if (button < 0 || button >= static_cast<int>(buttons_.size())) {
        return;
    }
    ButtonState& b = buttons_[static_cast<std::size_t>(button)];
    if (down && !b.held) {
        b.down = true;
    }
    if (!down && b.held) {
        b.up = true;
    }
    b.held = down;
}

void Input::endFrame() {
    for (ButtonState& b : buttons_) {
        b.down = false;
        b.up = false;
    }
    text_.clear();
    keysDown_ = {};
    scroll_ = 0.0f;
}

} // namespace engine
