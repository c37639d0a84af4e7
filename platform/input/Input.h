#pragma once
// What the player does this frame: the pointer, the "Fire1" (left button or touch) and "Fire2"
// (right button) buttons, typed text and a few keys. The backend fills it from SDL events or
// from an input script; scripts read it. Positions are screen pixels, origin bottom-left.

#include "platform/core/Math.h"

#include <array>
#include <string>
#include <string_view>

namespace engine {

enum class Key { Backspace, Return, Escape };

class Input {
public:
    Vec2 mousePosition() const { return pointer_; }
    // Held now, or pressed at some point in this frame (a click shorter than a frame counts).
    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;
    bool getButtonUp(std::string_view name) const;
    // Text typed this frame, UTF-8.
    const std::string& inputString() const { return text_; }
    bool getKeyDown(Key key) const { return keysDown_[static_cast<std::size_t>(key)]; }
    // Wheel movement this frame, positive away from the player.
    float scrollDelta() const { return scroll_; }

    // Feeding side (backend, input script, tests).
    void setPointer(Vec2 position) { pointer_ = position; }
    void setButton(int button, bool down);
    void addText(std::string_view text) { text_ += text; }
    void pressKey(Key key) { keysDown_[static_cast<std::size_t>(key)] = true; }
    void addScroll(float amount) { scroll_ += amount; }
    // Clears what lasts one frame; the engine calls it after every frame.
    void endFrame();

private:
    static int buttonIndex(std::string_view name);
    struct ButtonState {
        bool held = false;
        bool down = false;
        bool up = false;
    };
    Vec2 pointer_;
    std::array<ButtonState, 2> buttons_{};
    std::string text_;
    std::array<bool, 3> keysDown_{};
    float scroll_ = 0.0f;
};

} // namespace engine
