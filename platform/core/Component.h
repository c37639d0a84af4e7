#pragma once
// Base of everything attached to a scene object: engine parts (sprites, colliders, UI) and
// the game's scripts. A component lives exactly as long as its object.

#include <string>
#include <string_view>
#include <type_traits>

// Inside a component class: its name as scene files spell it is the class's own name, written
// once. The registry reads T::TYPE_NAME, logs and errors read typeName().
#define SCENE_TYPE_NAME(Type)                                                                      \
    static constexpr std::string_view TYPE_NAME = #Type;                                           \
    std::string typeName() const override {                                                        \
        static_assert(std::is_same_v<std::remove_cvref_t<decltype(*this)>, Type>,                  \
                      "SCENE_TYPE_NAME names another class");                                      \
        return std::string(TYPE_NAME);                                                             \
    }

namespace engine {

class SceneObject;
class Scene;
class Engine;
class SceneHost;
class Services;

class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& gameObject() const { return *owner_; }
    Scene& scene() const;
    // The whole engine, for the game's scripts.
    Engine& engine() const;
    // What the engine's own parts use: the clock, input and services of the running scene.
    SceneHost& host() const;
    Services& services() const;

    // Type name as scene files spell it ("SpriteRenderer", "MainGameController"); declared
    // with SCENE_TYPE_NAME.
    virtual std::string typeName() const = 0;

    // Called as the component joins its object, before any creation-time hook: from a scene
    // file, before its factory has read its properties and before the file's later
    // components and objects exist. It may add or look up components of its own object; it
    // may not count on its properties, on other objects, or call into scripts (none has woken).
    virtual void onAttached() {}

protected:
    Component() = default;

private:
    friend class SceneObject;
    SceneObject* owner_ = nullptr;
};

} // namespace engine
