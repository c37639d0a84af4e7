#pragma once
// A node of the scene: name, tag, active flag, transform and components. Objects are owned by
// their Scene; everything else holds an ObjectRef.

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;
class RectTransform;

class SceneObject : public std::enable_shared_from_this<SceneObject> {
public:
    SceneObject(Scene& scene, std::string name, std::uint64_t id);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    std::uint64_t id() const { return id_; }

    bool activeSelf() const { return active_; }
    // Active itself and every ancestor active.
    bool activeInHierarchy() const;
    // Activating an object for the first time wakes its scripts.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    // Present on UI objects; their transform then follows anchors and pivot.
    RectTransform* rectTransform() const { return rectTransform_; }

    Scene& scene() const { return scene_; }
    ObjectRef ref() { return ObjectRef(shared_from_this()); }
    // Destroy was called and the end of the frame (or the delay) has not come yet.
    bool destroyPending() const { return destroyPending_; }
    // Removed from the scene; only a handle taken earlier can still reach it, and it says null.
    bool removed() const { return removed_; }

    template <class T, class... Args> T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *component;
        adopt(std::move(component));
        return result;
    }
    Component& addComponent(std::unique_ptr<Component> component) {
        Component& result = *component;
        adopt(std::move(component));
        return result;
    }

    // Typed lookups are answered from a table per type, built on the first ask and dropped
    // when a component is added: a frame asks the same questions many times.
    template <class T> T* getComponent() const {
        const auto& found = componentsOf<T>();
        return found.empty() ? nullptr : static_cast<T*>(found.front());
    }
    // Every component of type T, in the order they were added; valid until one is added.
    template <class T> const std::vector<void*>& componentsOf() const {
        using Plain = std::remove_cv_t<T>;
        const void* key = &TypeKey<Plain>::id;
        for (const TypedLookup& l : lookups_) {
            if (l.key == key) {
                return l.found;
            }
        }
        TypedLookup lookup{key, {}};
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<Plain*>(c.get())) {
                lookup.found.push_back(t);
            }
        }
        lookups_.push_back(std::move(lookup));
        return lookups_.back().found;
    }
    template <class T> ComponentRef<T> getComponentRef() {
        return ComponentRef<T>(ref(), getComponent<T>());
    }
    // This object and its descendants in depth-first order.
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> found;
        collect<T>(*this, includeInactive, found);
        return found;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Descendant by relative path "A/B" (each step a direct child by name), or null.
    SceneObject* findChild(std::string_view path) const;
    // Full path from the scene root, "Canvas/Panel/Label".
    std::string path() const;

private:
    friend class Scene;
    // One address per type, without RTTI name comparisons.
    template <class T> struct TypeKey { static constexpr char id = 0; };
    struct TypedLookup {
        const void* key;
        std::vector<void*> found;
    };
    void adopt(std::unique_ptr<Component> component);
    template <class T>
    static void collect(SceneObject& o, bool includeInactive, std::vector<T*>& out) {
        if (!includeInactive && !o.activeInHierarchy()) {
            return;
        }
        for (void* t : o.componentsOf<T>()) {
            out.push_back(static_cast<T*>(t));
        }
        for (SceneObject* child : o.transform_.children()) {
            collect<T>(*child, includeInactive, out);
        }
    }

    Scene& scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::uint64_t id_;
    bool active_ = true;
    bool destroyPending_ = false;
    bool removed_ = false;
    Transform transform_;
    RectTransform* rectTransform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<TypedLookup> lookups_;
};

} // namespace engine
