#pragma once
// The UI event dispatcher: turns the pointer and the keyboard into presses, clicks, focus,
// typing and scrolling on the scene's UI, in the input phase of each frame. One per scene does
// the work.
//
// Keyboard: Tab and Shift+Tab (and the arrows, unless they drive the scratch cursor) move a
// focus ring over the buttons and text fields of the panel on top; Return and Space press the
// focused button; Return in a text field presses the panel's submit button; Escape presses the
// panel's cancel button. A panel's text field takes the typing as soon as the panel opens.
// With `scratchCursor` on, the arrows move a cursor and Space held presses "Fire1" under it; U
// clicks "Fire2" there (a right click: a ticket's cell uncovers at once).

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Transform.h"

#include <optional>
#include <vector>

namespace engine {

class FrameSystems;
class Input;
class InputField;
struct FocusLayer;
class SceneObject;

class EventSystem : public Component {
public:
    SCENE_TYPE_NAME(EventSystem)

    // Objects with a ray-cast target under a screen point, topmost first.
    std::vector<SceneObject*> raycastAll(Vec2 screenPoint) const;
    // Whether the pointer is over any UI ray-cast target now.
    bool isPointerOverGameObject() const;
    // Whether a screen point lies on a UI ray-cast target, as the UI stood at this frame's first
    // such question. Every scratch cell asks this for every stamp; laying out and walking the
    // whole canvas each time cost more than the cells' own work. A change to the UI made later
    // in the same frame shows from the next frame on.
    bool isPointOverUi(Vec2 screenPoint) const;

    // One frame of pointer and keyboard; called by the engine.
    void process();

    // The arrow keys move a cursor that Space held presses at (the ticket scenes).
    bool scratchCursor = false;
    // Pixels a second the scratch cursor moves while an arrow is held.
    static constexpr float CURSOR_SPEED = 360.0f;

    // The screen rectangle the focus ring goes round, while the keyboard has one focused.
    std::optional<Rect> focusRing() const;
    // The corner radius that makes the ring follow its button's shape: the round ends of a
    // picture button, square for anything else (a text field).
    float focusRingRadius() const;
    // Where the scratch cursor is, while it is shown.
    std::optional<Vec2> scratchCursorPosition() const;
    // Whether a text field takes the typing (single-letter shortcuts must stay out of it).
    bool isTyping() const;

private:
    // A ray-cast target frozen for the frame: its screen-to-local transform, its rectangle and
    // the clip of its nearest mask.
    struct Target {
        Affine2D toLocal;
        Rect rect;
        std::optional<Rect> clip;
    };
    mutable std::vector<Target> targets_;
    mutable long targetsFrame_ = -1;

    void processKeyboard();
    void followLayer(const FocusLayer& layer);
    void moveRingByKeys(const Input& in, const FocusLayer& layer);
    bool pressByKeys(const Input& in, const FocusLayer& layer);
    void updateHover(const Input& in, Vec2 p);
    void pointerDown(Vec2 p);
    void pointerHeld(Vec2 p);
    void pointerUp(Vec2 p);
    void typeIntoFocusedField(const Input& in);
    void moveScratchCursor(bool spaceTaken);
    void moveRing(const FocusLayer& layer, int step);
    void setRing(SceneObject* target);
    void focusField(InputField* field);
    ObjectRef pressed_;    // the button the current press began on
    ObjectRef dragScroll_; // the scroll view being dragged
    ObjectRef focused_;    // the input field being typed into
    Vec2 pressPosition_;
    Vec2 lastPointer_;
    bool dragging_ = false;

    ObjectRef ring_;       // the button or field the focus ring is on
    ObjectRef layerPanel_; // the covering panel of the layer last seen
    bool hadPanel_ = false;
    bool seenLayer_ = false;
    bool keysInUse_ = false; // the keyboard, not the mouse, was used last
    Vec2 cursor_;
    bool cursorShown_ = false;
    bool spaceScratching_ = false;
};

// The "UI events" frame system: the scene's first event system turns the frame's input into
// clicks, drags, focus and typing.
void addUiSystems(FrameSystems& systems);

} // namespace engine
