#pragma once
// What the player does this frame: the pointer, the "Fire1" (left button or touch) and "Fire2"
// (right button) buttons, the fingers on a touch screen, typed text and the keyboard. The
// backend fills it from SDL events or from an input script; scripts read it. Positions are
// screen pixels, origin bottom-left.

#include "platform/core/Math.h"
#include "platform/input/Keys.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One scratching path in this frame: the mouse with "Fire1" held, or one finger.
struct Stroke {
    static constexpr long MOUSE = -1; // the id of the mouse's stroke; fingers have their own
    long id = MOUSE;
    Vec2 from;          // where it was when the last frame ended; where it began for a new press
    Vec2 to;            // where it is now
    bool began = false; // pressed in this frame: a new stroke, not the continuation of one
};

class Input {
public:
    Vec2 mousePosition() const { return pointer_; }
    // Held now, or pressed at some point in this frame (a click shorter than a frame counts).
    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;
    bool getButtonUp(std::string_view name) const;
    // Text typed this frame, UTF-8.
    const std::string& inputString() const { return text_; }
    // Pressed in this frame (a held key's repeats count as presses too).
    bool getKeyDown(Key key) const { return keys_[index(key)].down; }
    // Held now, or pressed in this frame.
    bool getKey(Key key) const { return keys_[index(key)].held || keys_[index(key)].down; }
    // The modifier bits held when `key` was pressed this frame.
    unsigned modifiersOf(Key key) const { return keys_[index(key)].modifiers; }
    // Pressed this frame with exactly these modifiers.
    bool getKeyDown(Key key, unsigned modifiers) const {
        return getKeyDown(key) && modifiersOf(key) == modifiers;
    }
    // Wheel movement this frame, positive away from the player.
    float scrollDelta() const { return scroll_; }
    // Every stroke of this frame: the mouse's while "Fire1" is held (not when that press is
    // only a touch screen's finger seen as a mouse), then each finger's in the order they came
    // down. A finger lifted in this frame still has its last piece here.
    const std::vector<Stroke>& strokes() const;

    // Feeding side (backend, input script, tests).
    void setPointer(Vec2 position) {
        pointer_ = position;
        pointerSeen_ = true;
    }
    // Whether the pointer was ever placed (before that, its position means nothing).
    bool pointerSeen() const { return pointerSeen_; }
    // Whether the player's last press was a finger's (a touch screen) rather than the mouse's or
    // a key's: what the game's words call the press ("tap" or "press"). Lasts across frames.
    bool touchInUse() const { return touchInUse_; }
    void setButton(int button, bool down);
    // Marks the pointer and "Fire1" as driven by a finger (SDL's touch-as-mouse events), so
    // that the finger scratches once, as itself.
    void setPointerFromTouch(bool fromTouch) { pointerFromTouch_ = fromTouch; }
    void fingerDown(long id, Vec2 position);
    void fingerMove(long id, Vec2 position);
    void fingerUp(long id, Vec2 position);
    void addText(std::string_view text) { text_ += text; }
    void pressKey(Key key, unsigned modifiers = MOD_NONE) {
        touchInUse_ = false;
        keys_[index(key)].down = true;
        keys_[index(key)].modifiers = modifiers;
    }
    void setKeyHeld(Key key, bool held) { keys_[index(key)].held = held; }
    // Lets go of every key (the window lost the keyboard).
    void releaseKeys();
    void addScroll(float amount) { scroll_ += amount; }
    // Clears what lasts one frame; the engine calls it after every frame.
    void endFrame();

private:
    static int buttonIndex(std::string_view name);
    static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
    struct KeyState {
        bool held = false;
        bool down = false;
        unsigned modifiers = MOD_NONE;
    };
    struct ButtonState {
        bool held = false;
        bool down = false;
        bool up = false;
    };
    struct Finger {
        Stroke stroke;
        bool up = false;
    };
    Finger* finger(long id);

    Vec2 pointer_;
    Vec2 strokeStart_; // where the mouse's stroke of this frame starts
    bool pointerFromTouch_ = false;
    bool touchInUse_ = false;
    std::vector<Finger> fingers_;
    mutable std::vector<Stroke> strokes_;
    bool pointerSeen_ = false;
    std::array<ButtonState, 2> buttons_{};
    std::string text_;
    std::array<KeyState, KEY_COUNT> keys_{};
    float scroll_ = 0.0f;
};

} // namespace engine
