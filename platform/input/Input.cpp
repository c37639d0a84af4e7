/*
 * Gathers pointer, button, finger, text and key events between frames and answers what happened in
 * the current one. The feeding calls set held states and one-frame flags; the getters read them
 * until endFrame clears the flags. Both setPointerFromTouch and setPointer must come before
 * setButton, which reads what they stored when a press starts.
 */
#include "platform/input/Input.h"

#include <vector>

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
    // Only a change from released to held counts, so a repeated down does not restart the stroke.
    // A press and release within one frame leaves held false but down and up both true.
    if (down && !b.held) {
        touchInUse_ = pointerFromTouch_;
        b.down = true;
        if (button == 0) {
            strokeStart_ = pointer_;
        }
    }
    if (!down && b.held) {
        b.up = true;
    }
    b.held = down;
}

Input::Finger* Input::finger(long id) {
    for (Finger& f : fingers_) {
        if (f.stroke.id == id) {
            return &f;
        }
    }
    return nullptr;
}

void Input::fingerDown(long id, Vec2 position) {
    touchInUse_ = true;
    if (Finger* f = finger(id)) {
        // Down again before the frame ended: a new stroke from here.
        *f = {{id, position, position, true}, false};
        return;
    }
    fingers_.push_back({{id, position, position, true}, false});
}

void Input::fingerMove(long id, Vec2 position) {
    // Moves after the lift are ignored, so the last piece ends where the finger left.
    if (Finger* f = finger(id); f != nullptr && !f->up) {
        f->stroke.to = position;
    }
}

void Input::fingerUp(long id, Vec2 position) {
    if (Finger* f = finger(id)) {
        f->stroke.to = position;
        f->up = true;
    }
}

const std::vector<Stroke>& Input::strokes() const {
    // Rebuilt into one shared buffer, so a later call overwrites what an earlier reference shows.
    strokes_.clear();
    if (getButton("Fire1") && !pointerFromTouch_) {
        strokes_.push_back({Stroke::MOUSE, strokeStart_, pointer_, buttons_[0].down});
    }
    for (const Finger& f : fingers_) {
        strokes_.push_back(f.stroke);
    }
    return strokes_;
}

void Input::releaseKeys() {
    for (KeyState& k : keys_) {
        k.held = false;
    }
}

void Input::endFrame() {
    // The next frame's mouse stroke continues from here: moved from 10 to 25 now and to 40 next,
    // it reads 25 to 40.
    strokeStart_ = pointer_;
    std::erase_if(fingers_, [](const Finger& f) { return f.up; });
    for (Finger& f : fingers_) {
        f.stroke.from = f.stroke.to;
        f.stroke.began = false;
    }
    for (ButtonState& b : buttons_) {
        b.down = false;
        b.up = false;
    }
    text_.clear();
    for (KeyState& k : keys_) {
        k.down = false;
        k.modifiers = MOD_NONE;
    }
    scroll_ = 0.0f;
}

} // namespace engine
