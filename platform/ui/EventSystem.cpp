/*
 * Turns one frame of pointer and keyboard input into hover, clicks, scrolling, focus and typing on
 * the scene's UI. process() runs the keyboard first, because the scratch cursor writes its
 * position and button into Input and the pointer code then reads them back as if a mouse had sent
 * them. A press is kept in pressed_ and dragScroll_ until pointerHeld turns it into a drag or
 * pointerUp into a click. Keyboard focus lives in ring_ and text focus in focused_; setRing and
 * focusField change them together with the flags on the widgets.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/FrameSystems.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneHost.h"
#include "platform/core/Services.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusLayer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Takes the nearest T going up from o, so a hit on a button's label or picture reaches the button
// itself. A null start gives null, which lets callers pass on the result of an empty raycast.
template <class T> T* inSelfOrAncestors(SceneObject* o) {
    for (; o != nullptr; o = o->transform().parent()) {
        if (auto* t = o->getComponent<T>()) {
            return t;
        }
    }
    return nullptr;
}

// In screen pixels, measured in a straight line from where the press began.
constexpr float DRAG_THRESHOLD = 12.0f;

} // namespace

// The draw list runs from back to front, so hits are gathered in that order and reversed on
// return. Layout comes first so that the rectangles tested are up to date.
std::vector<SceneObject*> EventSystem::raycastAll(Vec2 p) const {
    layoutScene(scene());
    std::vector<SceneObject*> hits;
    for (const UiDrawItem& item : uiDrawList(scene())) {
        const auto* g = item.object->getComponent<Graphic>();
        const RectTransform* r = item.object->rectTransform();
        if (g == nullptr || r == nullptr || !g->enabled || !g->raycastTarget) {
            continue;
        }
        if (item.clip && !item.clip->contains(p)) {
            continue;
        }
        if (r->containsWorldPoint(p)) {
            hits.push_back(item.object);
        }
    }
    return {hits.rbegin(), hits.rend()};
}

bool EventSystem::isPointOverUi(Vec2 p) const {
    const long frame = host().time().frameCount;
    if (targetsFrame_ != frame) {
        targetsFrame_ = frame;
        targets_.clear();
        layoutScene(scene());
        for (const UiDrawItem& item : uiDrawList(scene())) {
            const auto* g = item.object->getComponent<Graphic>();
            const RectTransform* r = item.object->rectTransform();
            if (g == nullptr || r == nullptr || !g->enabled || !g->raycastTarget) {
                continue;
            }
            const Affine2D m = item.object->transform().localToWorld();
            // A transform without area has no inverse. Scales of 0.00001 on both axes give a
            // determinant near 1e-10, so they are left out as well.
            if (std::fabs(m.a * m.d - m.b * m.c) < 1e-9f) {
                continue; // scaled to nothing: hidden
            }
            // Inverting once here leaves each later question in the frame with one point transform
            // and a rectangle test per target.
            targets_.push_back({m.inverse(), r->rect(), item.clip});
        }
    }
    // Unlike in raycastAll the order is of no interest: the first target that holds the point
    // settles it.
    for (const Target& t : targets_) {
        if ((!t.clip || t.clip->contains(p)) && t.rect.contains(t.toLocal.apply(p))) {
            return true;
        }
    }
    return false;
}

bool EventSystem::isPointerOverGameObject() const {
    return !raycastAll(host().input().mousePosition()).empty();
}

void EventSystem::process() {
    processKeyboard();
    Input& in = host().input();
    const Vec2 p = in.mousePosition();
    updateHover(in, p);
    if (in.getButtonDown("Fire1")) {
        pointerDown(p);
    }
    // dragScroll_ is set by pointerDown when the press lands in a scroll view. pointerHeld
    // dereferences it unchecked and relies on this test.
    if (in.getButton("Fire1") && dragScroll_) {
        pointerHeld(p);
    }
    // Must follow pointerHeld, which takes its scroll distance from the position of the frame
    // before.
    lastPointer_ = p;
    if (in.getButtonUp("Fire1")) {
        pointerUp(p);
    }
    if (in.scrollDelta() != 0.0f) {
        const auto hits = raycastAll(p);
        if (auto* scroll = inSelfOrAncestors<ScrollRect>(hits.empty() ? nullptr : hits.front())) {
            // The sign makes the wheel agree with dragging: a delta of 1 with a wheelStep of 30
            // scrolls by -30, the same as dragging the content down 30 pixels.
            scroll->scrollBy(-in.scrollDelta() * scroll->wheelStep);
        }
    }
    // Comes after the pointer and key handling, so a field focused in this frame already receives
    // this frame's text.
    typeIntoFocusedField(in);
    for (InputField* field : scene().findComponents<InputField>()) {
        field->refreshDisplay(host().time().unscaledTime);
    }
}

// The topmost interactable button under the pointer is drawn highlighted. Not before the pointer
// was ever placed: a position never set means no mouse.
void EventSystem::updateHover(const Input& in, Vec2 p) {
    Button* over = nullptr;
    if (in.pointerSeen()) {
        const auto hits = raycastAll(p);
        over = inSelfOrAncestors<Button>(hits.empty() ? nullptr : hits.front());
    }
    for (Button* b : scene().findComponents<Button>()) {
        // Writing the flag on each button also clears it on the one the pointer has just left. A
        // disabled button under the pointer stays unlit, and no button further up is lit in its
        // place.
        b->hovered_ = b == over && b->interactable;
    }
}

void EventSystem::pointerDown(Vec2 p) {
    // A scratch press with Space arrives here as "Fire1" too. It comes from the keyboard, so it
    // must not take the ring away.
    if (!spaceScratching_) {
        setRing(nullptr); // the mouse took over from the keyboard
        keysInUse_ = false;
    }
    const auto hits = raycastAll(p);
    SceneObject* top = hits.empty() ? nullptr : hits.front();
    pressPosition_ = p;
    lastPointer_ = p;
    dragging_ = false;
    Button* button = inSelfOrAncestors<Button>(top);
    // A press on a disabled button leaves pressed_ empty, so the release has nothing to click.
    pressed_ = button != nullptr && button->interactable ? button->gameObject().ref() : ObjectRef();
    if (button != nullptr) {
        button->pressed_ = button->interactable;
    }
    ScrollRect* scroll = inSelfOrAncestors<ScrollRect>(top);
    dragScroll_ = scroll != nullptr ? scroll->gameObject().ref() : ObjectRef();
    // A press anywhere outside a text field passes null here and so ends the typing.
    focusField(inSelfOrAncestors<InputField>(top));
}

// Held down over a scroll view: past the threshold the press becomes a drag that scrolls.
void EventSystem::pointerHeld(Vec2 p) {
    // A move of (9, 9) is about 12.7 pixels and starts a drag; (8, 8) is about 11.3 and is still a
    // click. Once set, dragging_ stays on until the next press, even if the pointer comes back.
    if (!dragging_ && std::hypot(p.x - pressPosition_.x, p.y - pressPosition_.y) > DRAG_THRESHOLD) {
        dragging_ = true;
        // A drag is a scroll, not a click on the row it began on.
        if (SceneObject* b = pressed_.get()) {
            if (auto* button = b->getComponent<Button>()) {
                button->pressed_ = false;
            }
        }
        // With pressed_ empty, pointerUp returns early and no click follows the drag.
        pressed_.reset();
    }
    if (dragging_) {
        if (auto* scroll = dragScroll_->getComponent<ScrollRect>()) {
            // Scrolls by this frame's movement only. If the pointer moved 8 pixels and then 6, the
            // drag starts on the second frame and scrolls by 6.
            scroll->scrollBy(p.y - lastPointer_.y);
        }
    }
}

// A button clicks when the press is let go over the button it began on.
void EventSystem::pointerUp(Vec2 p) {
    // The references are dropped before click() runs, so a click handler finds no press in
    // progress.
    SceneObject* pressedObject = pressed_.get();
    pressed_.reset();
    dragScroll_.reset();
    if (pressedObject == nullptr) {
        return;
    }
    auto* button = pressedObject->getComponent<Button>();
    if (button == nullptr) {
        return;
    }
    button->pressed_ = false;
    // Looks again at what lies under the pointer now. Letting go over a child of the button still
    // counts, since the search climbs to the nearest button.
    const auto hits = raycastAll(p);
    SceneObject* top = hits.empty() ? nullptr : hits.front();
    if (inSelfOrAncestors<Button>(top) == button && button->interactable &&
        pressedObject->activeInHierarchy()) {
        button->click();
    }
}

void EventSystem::typeIntoFocusedField(const Input& in) {
    SceneObject* f = focused_.get();
    if (f == nullptr) {
        return;
    }
    // The field's own flag is asked as well as focused_, so a field that has lost its focus by
    // other means takes no text.
    if (auto* field = f->getComponent<InputField>(); field != nullptr && field->focused()) {
        // The order matters when keys fall in the same frame: selection first, then deletion, then
        // the new text.
        if (in.getKeyDown(Key::A, MOD_CTRL)) {
            field->selectAll();
        }
        if (in.getKeyDown(Key::Backspace)) {
            field->backspace();
        }
        if (!in.inputString().empty()) {
            field->type(in.inputString());
        }
    }
}

bool EventSystem::isTyping() const {
    const SceneObject* f = focused_.get();
    const auto* field = f != nullptr ? f->getComponent<InputField>() : nullptr;
    return field != nullptr && field->focused() && f->activeInHierarchy();
}

std::optional<Rect> EventSystem::focusRing() const {
    const SceneObject* o = ring_.get();
    if (o == nullptr || !o->activeInHierarchy() || o->rectTransform() == nullptr) {
        return std::nullopt;
    }
    const Rect r = o->rectTransform()->worldBounds();
    constexpr float GAP = 4.0f;
    // A 100 by 40 button at (10, 20) gets a ring at (6, 16) that is 108 by 48.
    return Rect{r.x - GAP, r.y - GAP, r.width + 2 * GAP, r.height + 2 * GAP};
}

float EventSystem::focusRingRadius() const {
    const SceneObject* o = ring_.get();
    const auto ring = focusRing();
    const auto* image = o != nullptr ? o->getComponent<Image>() : nullptr;
    if (!ring || image == nullptr || !image->sprite || o->getComponent<Button>() == nullptr) {
        return 0.0f;
    }
    // The game's buttons round their corners by about a third of their height; a button about
    // as wide as high is round.
    constexpr float GAP = 4.0f;
    // Takes off what focusRing() added, to get back to the button's own size; the two GAP values
    // must stay equal.
    const float h = ring->height - 2 * GAP;
    const float w = ring->width - 2 * GAP;
    // For 100 by 40 the corner is 14.4 and the ring's radius 18.4. For 44 by 40 the width is
    // within 1.2 times the height, so the corner is 20 and the radius 24.
    const float corner = w <= h * 1.2f ? h * 0.5f : std::min(h * 0.5f, h * 0.36f);
    return corner + GAP;
}

std::optional<Vec2> EventSystem::scratchCursorPosition() const {
    if (!cursorShown_) {
        return std::nullopt;
    }
    return cursor_;
}

void EventSystem::focusField(InputField* field) {
    // The old field is told to let go only if it is not the one gaining focus, so clicking the
    // active field again does not interrupt it.
    if (SceneObject* old = focused_.get(); old != nullptr) {
        if (auto* f = old->getComponent<InputField>(); f != nullptr && f != field) {
            f->setFocused(false);
        }
    }
    // A disabled field is treated like no field: the previous one has already lost its focus and
    // nothing takes its place.
    if (field != nullptr && field->interactable) {
        field->setFocused(true);
        focused_ = field->gameObject().ref();
    } else {
        focused_.reset();
    }
}

void EventSystem::setRing(SceneObject* target) {
    if (SceneObject* old = ring_.get()) {
        if (auto* b = old->getComponent<Button>()) {
            b->ringFocused_ = false;
        }
    }
    ring_ = target != nullptr ? target->ref() : ObjectRef();
    // Clearing the ring leaves text focus as it is; callers that want typing to stop call
    // focusField(nullptr) themselves.
    if (target == nullptr) {
        return;
    }
    if (auto* b = target->getComponent<Button>()) {
        b->ringFocused_ = true;
        // A button and a field do not hold the keyboard together: with typing ended, Return and
        // Space go to the button.
        focusField(nullptr);
    } else if (auto* f = target->getComponent<InputField>()) {
        focusField(f);
    }
}

void EventSystem::moveRing(const FocusLayer& layer, int step) {
    const std::vector<SceneObject*>& focusables = layer.focusables;
    if (focusables.empty()) {
        return;
    }
    const int n = static_cast<int>(focusables.size());
    // A mouse click clears the ring but may leave a field focused; Tab then goes on from that
    // field instead of starting over.
    const SceneObject* at = ring_ ? ring_.get() : focused_.get();
    const auto found = std::find(focusables.begin(), focusables.end(), at);
    int next = 0;
    if (found == focusables.end()) {
        // The ring comes up where the panel wants it first; backwards, on the one before it.
        const auto first = std::find(focusables.begin(), focusables.end(), layer.first);
        const int start =
            first != focusables.end() ? static_cast<int>(first - focusables.begin()) : 0;
        // With 5 entries and start 2, forwards gives 2 and backwards 1; with start 0, backwards
        // wraps to 4.
        next = step > 0 ? start : (start - 1 + n) % n;
    } else {
        // Adding n keeps the remainder from going negative: of 3 entries, stepping back from 0
        // gives (0 - 1 + 3) % 3 = 2.
        next = (static_cast<int>(found - focusables.begin()) + step + n) % n;
    }
    setRing(focusables[static_cast<std::size_t>(next)]);
}

void EventSystem::processKeyboard() {
    Input& in = host().input();
    const Device& device = services().get<Device>();
    const Vec2 screen{static_cast<float>(device.screenWidth()),
                      static_cast<float>(device.screenHeight())};
    const FocusLayer layer = topFocusLayer(scene(), screen);
    // These steps depend on their order: the ring is first fitted to the current layer, then
    // moved, then pressed where it now stands. Only after that is it known whether Space is free
    // to scratch.
    followLayer(layer);
    moveRingByKeys(in, layer);
    const bool spaceTaken = pressByKeys(in, layer);
    if (scratchCursor) {
        moveScratchCursor(spaceTaken);
    }
}

void EventSystem::followLayer(const FocusLayer& layer) {
    // A panel opened or closed: the ring starts afresh and a text field takes the typing.
    const bool changed = !seenLayer_ || layer.panel != layerPanel_.get() ||
                         (hadPanel_ && layer.panel == nullptr && !layerPanel_);
    // hadPanel_ catches a panel whose reference has gone null since the last frame. Its null would
    // equal the null of the scene's own UI, and the change would pass unnoticed.
    if (changed) {
        seenLayer_ = true;
        hadPanel_ = layer.panel != nullptr;
        layerPanel_ = layer.panel != nullptr ? layer.panel->ref() : ObjectRef();
        setRing(nullptr);
        for (SceneObject* o : layer.focusables) {
            if (o->getComponent<InputField>() != nullptr) {
                setRing(o);
                break;
            }
        }
        // A panel opened from the keyboard shows the ring at once, on its first choice.
        if (ring_.get() == nullptr && keysInUse_ && layer.panel != nullptr) {
            // Reached only when the panel has no text field, since a field has already taken the
            // ring above.
            setRing(layer.first);
        }
    }
    // The ring never stays on something the layer no longer offers.
    if (SceneObject* r = ring_.get();
        r != nullptr &&
        std::find(layer.focusables.begin(), layer.focusables.end(), r) == layer.focusables.end()) {
        // This happens, for example, when the ringed button is disabled or hidden while its panel
        // stays open.
        setRing(nullptr);
    }
}

void EventSystem::moveRingByKeys(const Input& in, const FocusLayer& layer) {
    for (const Key key : {Key::Tab, Key::Escape, Key::Return, Key::Space, Key::Up, Key::Down,
                          Key::Left, Key::Right}) {
        // Stays set from one frame to the next until a mouse press clears it in pointerDown.
        keysInUse_ = keysInUse_ || in.getKeyDown(key);
    }
    // Read before Tab can move the ring, so all the arrow tests below go by the focus the frame
    // began with.
    const bool typing = isTyping();
    if (in.getKeyDown(Key::Tab, MOD_NONE)) {
        moveRing(layer, 1);
    } else if (in.getKeyDown(Key::Tab, MOD_SHIFT)) {
        moveRing(layer, -1);
    }
    if (!scratchCursor) {
        // Up and Down leave a text field, while Left and Right do nothing to the ring during
        // typing.
        if (in.getKeyDown(Key::Down, MOD_NONE) ||
            (!typing && in.getKeyDown(Key::Right, MOD_NONE))) {
            moveRing(layer, 1);
        }
        if (in.getKeyDown(Key::Up, MOD_NONE) || (!typing && in.getKeyDown(Key::Left, MOD_NONE))) {
            moveRing(layer, -1);
        }
    }
}

// Return, Space and Escape; true when the space bar was taken (by a field or a button) and so
// does not scratch.
bool EventSystem::pressByKeys(const Input& in, const FocusLayer& layer) {
    Button* ringButton = nullptr;
    if (SceneObject* r = ring_.get()) {
        ringButton = r->getComponent<Button>();
    }
    // Read once, before any click or focus change below can alter the answer.
    const bool nowTyping = isTyping();
    bool spaceTaken = nowTyping;
    if (in.getKeyDown(Key::Return, MOD_NONE)) {
        if (nowTyping) {
            if (layer.submit != nullptr) {
                layer.submit->click();
            } else {
                focusField(nullptr);
            }
        } else if (ringButton != nullptr) {
            // The ring stands only on entries of this frame's layer, and their buttons are all
            // interactable, hence no test here.
            ringButton->click();
        }
    } else if (in.getKeyDown(Key::Space, MOD_NONE) && !nowTyping && ringButton != nullptr) {
        ringButton->click();
        spaceTaken = true;
    } else if (in.getKeyDown(Key::Escape, MOD_NONE)) {
        // The cancel button goes before the field: Escape while typing in a panel that has one
        // clicks it, and only without one does it just end the typing.
        if (layer.cancel != nullptr) {
            layer.cancel->click();
        } else if (nowTyping) {
            focusField(nullptr);
        }
    }
    return spaceTaken;
}

void EventSystem::moveScratchCursor(bool spaceTaken) {
    Input& in = host().input();
    const Device& device = services().get<Device>();
    const float w = static_cast<float>(device.screenWidth());
    const float h = static_cast<float>(device.screenHeight());
    const bool right = in.getKey(Key::Right);
    const bool left = in.getKey(Key::Left);
    const bool up = in.getKey(Key::Up);
    const bool down = in.getKey(Key::Down);
    const bool arrows = right || left || up || down;
    // Space taken by a field or button does not start a scratch, but a scratch already under way
    // goes on until the key is let go.
    const bool space = in.getKey(Key::Space) && !(spaceTaken && !spaceScratching_);
    // setPointer below made the two positions equal in the frame before, so a difference means
    // that the mouse has moved since.
    if (cursorShown_ && !spaceScratching_ && !arrows && in.mousePosition() != cursor_) {
        cursorShown_ = false; // the mouse moved: it is the pointer again
    }
    if ((arrows || space) && !cursorShown_) {
        cursorShown_ = true;
        // Called up by an arrow, the cursor starts at the middle of the screen, (640, 360) on 1280
        // by 720; called up by Space alone, it starts at the pointer. It does not move yet in that
        // frame.
        cursor_ = arrows && !spaceScratching_ ? Vec2{w * 0.5f, h * 0.5f} : in.mousePosition();
    } else if (arrows) {
        // At 60 frames a second a step is 6 pixels. Opposite arrows cancel out, and unscaled time
        // keeps the cursor's speed independent of the game's time scale.
        const float step = CURSOR_SPEED * host().time().unscaledDeltaTime;
        const float dx = (right ? step : 0.0f) - (left ? step : 0.0f);
        const float dy = (up ? step : 0.0f) - (down ? step : 0.0f);
        cursor_ = {std::clamp(cursor_.x + dx, 0.0f, w), std::clamp(cursor_.y + dy, 0.0f, h)};
    }
    if (cursorShown_) {
        // Must come before the button changes, so that the press lands under the cursor.
        in.setPointer(cursor_);
    }
    if (space && !spaceScratching_) {
        // Set before process() reaches pointerDown, which reads it to tell this press from one by
        // the mouse. The button is sent only when the state changes, not on each frame of the
        // hold.
        spaceScratching_ = true;
        in.setButton(0, true);
    } else if (!space && spaceScratching_) {
        spaceScratching_ = false;
        in.setButton(0, false);
    }
    // U does what a right click does under the cursor (or the mouse): a click of "Fire2"
    // within this frame.
    if (in.getKeyDown(Key::U, MOD_NONE) && !isTyping() && !in.getButton("Fire2")) {
        // The condition leaves out a "Fire2" that is already held, because the release here would
        // end that press.
        in.setButton(1, true);
        in.setButton(1, false);
    }
}

void addUiSystems(FrameSystems& systems) {
    systems.add("UI events", [](Scene& scene, const Time&) {
        if (auto* events = scene.findComponent<EventSystem>()) {
            events->process();
        }
    });
}

} // namespace engine
