#include "platform/ui/EventSystem.h"

#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneHost.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiDrawList.h"

#include <cmath>

namespace engine {
namespace {

template <class T> T* inSelfOrAncestors(SceneObject* o) {
    for (; o != nullptr; o = o->transform().parent()) {
        if (auto* t = o->getComponent<T>()) {
            return t;
        }
    }
    return nullptr;
}

constexpr float DRAG_THRESHOLD = 12.0f;

} // namespace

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
            if (std::fabs(m.a * m.d - m.b * m.c) < 1e-9f) {
                continue; // scaled to nothing: hidden
            }
            targets_.push_back({m.inverse(), r->rect(), item.clip});
        }
    }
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
    Input& in = host().input();
    const Vec2 p = in.mousePosition();

    if (in.getButtonDown("Fire1")) {
        const auto hits = raycastAll(p);
        SceneObject* top = hits.empty() ? nullptr : hits.front();
        pressPosition_ = p;
        lastPointer_ = p;
        dragging_ = false;
        Button* button = inSelfOrAncestors<Button>(top);
        pressed_ =
            button != nullptr && button->interactable ? button->gameObject().ref() : ObjectRef();
        if (button != nullptr) {
            button->pressed_ = button->interactable;
        }
        ScrollRect* scroll = inSelfOrAncestors<ScrollRect>(top);
        dragScroll_ = scroll != nullptr ? scroll->gameObject().ref() : ObjectRef();
        InputField* field = inSelfOrAncestors<InputField>(top);
        if (SceneObject* old = focused_.get();
            old != nullptr && (field == nullptr || &field->gameObject() != old)) {
            if (auto* f = old->getComponent<InputField>()) {
                f->setFocused(false);
            }
        }
        if (field != nullptr && field->interactable) {
            field->setFocused(true);
            focused_ = field->gameObject().ref();
        } else {
            focused_.reset();
        }
    }

    if (in.getButton("Fire1") && dragScroll_) {
        if (!dragging_ &&
            std::hypot(p.x - pressPosition_.x, p.y - pressPosition_.y) > DRAG_THRESHOLD) {
            dragging_ = true;
            // A drag is a scroll, not a click on the row it began on.
            if (SceneObject* b = pressed_.get()) {
                if (auto* button = b->getComponent<Button>()) {
                    button->pressed_ = false;
                }
            }
            pressed_.reset();
        }
        if (dragging_) {
            if (auto* scroll = dragScroll_->getComponent<ScrollRect>()) {
                scroll->scrollBy(p.y - lastPointer_.y);
            }
        }
    }
    lastPointer_ = p;

    if (in.getButtonUp("Fire1")) {
        SceneObject* pressedObject = pressed_.get();
        pressed_.reset();
        dragScroll_.reset();
        if (pressedObject != nullptr) {
            auto* button = pressedObject->getComponent<Button>();
            if (button != nullptr) {
                button->pressed_ = false;
                const auto hits = raycastAll(p);
                SceneObject* top = hits.empty() ? nullptr : hits.front();
                if (inSelfOrAncestors<Button>(top) == button && button->interactable &&
                    pressedObject->activeInHierarchy()) {
                    button->click();
                }
            }
        }
    }

    if (in.scrollDelta() != 0.0f) {
        const auto hits = raycastAll(p);
        if (auto* scroll = inSelfOrAncestors<ScrollRect>(hits.empty() ? nullptr : hits.front())) {
            scroll->scrollBy(-in.scrollDelta() * scroll->wheelStep);
        }
    }

    if (SceneObject* f = focused_.get()) {
        if (auto* field = f->getComponent<InputField>(); field != nullptr && field->focused()) {
            if (in.getKeyDown(Key::Backspace)) {
                field->backspace();
            }
            if (!in.inputString().empty()) {
                field->type(in.inputString());
            }
            if (in.getKeyDown(Key::Return) || in.getKeyDown(Key::Escape)) {
                field->setFocused(false);
                focused_.reset();
            }
        }
    }
    for (InputField* field : scene().findComponents<InputField>()) {
        field->refreshDisplay(host().time().unscaledTime);
    }
}

} // namespace engine
