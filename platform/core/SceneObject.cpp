/*
 * Implements a scene node: its active state, its components and name-based paths through the
 * hierarchy. Parent links in the transforms drive the upward walks, child lists the downward one.
 * Activation and newly added scripts are reported to the scene, which handles waking them.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/core/Script.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name, std::uint64_t id)
    : scene_(scene), name_(std::move(name)), id_(id), transform_(*this) {}

SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o != nullptr; o = o->transform_.parent()) {
        if (!o->active_) {
            return false;
        }
    }
    return true;
}

void SceneObject::setActive(bool active) {
    if (active_ == active) {
        return;
    }
    active_ = active;
    // Under an inactive ancestor only the flag changes; the scene is told once that ancestor is
    // activated.
    if (active && activeInHierarchy()) {
        scene_.objectActivated(*this);
    }
}

void SceneObject::adopt(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    // Cached tables would miss the new component, so they go before onAttached or a script hook
    // can ask for it.
    lookups_.clear();
    if (auto* rect = dynamic_cast<RectTransform*>(&c);
        rect != nullptr && rectTransform_ == nullptr) {
        rectTransform_ = rect;
    }
    c.onAttached();
    if (auto* script = dynamic_cast<Script*>(&c)) {
        scene_.scriptAdded(*script);
    }
}

SceneObject* SceneObject::findChild(std::string_view path) const {
    const SceneObject* current = this;
    // For "A/B" the first pass looks for "A" and leaves "B"; the second leaves nothing and ends.
    // An empty path yields this object, and among namesakes the first child wins.
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const SceneObject* next = nullptr;
        for (const SceneObject* child : current->transform_.children()) {
            if (child->name_ == step) {
                next = child;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
    }
    return const_cast<SceneObject*>(current);
}

std::string SceneObject::path() const {
    std::string result = name_;
    for (const SceneObject* p = transform_.parent(); p != nullptr; p = p->transform_.parent()) {
        result = p->name_ + "/" + result;
    }
    return result;
}

} // namespace engine
