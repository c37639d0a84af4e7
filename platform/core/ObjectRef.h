#pragma once
// Handles to scene objects and their components that can tell when the object is gone.
// Scripts hold these instead of raw pointers: objects are destroyed at the end of a frame or
// by a scene load while other scripts may still name them.

#include <memory>

namespace engine {

class SceneObject;

class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(const std::shared_ptr<SceneObject>& object) : object_(object) {}

    // The object, or null once it has been removed from its scene.
    SceneObject* get() const;
    SceneObject* operator->() const { return get(); }
    SceneObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { object_.reset(); }
    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.get() == b.get(); }

private:
    std::weak_ptr<SceneObject> object_;
};

// A component of a live object. Components live exactly as long as their object, so the
// object's handle is enough to know whether the pointer is still good.
template <class T> class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(ObjectRef object, T* component)
        : object_(std::move(object)), component_(component) {}

    T* get() const { return object_ ? component_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    const ObjectRef& object() const { return object_; }

private:
    ObjectRef object_;
    T* component_ = nullptr;
};

} // namespace engine
