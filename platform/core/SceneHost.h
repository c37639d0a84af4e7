#pragma once
// What runs a scene: the clock and the frame's input it hands to scripts, template copies, the
// services, and the current scene. The engine above the graph implements it; the graph sees
// only this.

#include <string_view>

namespace engine {

struct Time;
class Input;
class Scene;
class SceneObject;
class Services;
class Engine;

class SceneHost {
public:
    virtual const Time& time() const = 0;
    virtual Input& input() = 0;
    virtual Services& services() = 0;
    // A copy of the template at `resourcePath`, as a root or last child of `parent`. Throws
    // LoadError when the template cannot be read.
    virtual SceneObject& instantiate(Scene& scene, std::string_view resourcePath,
                                     SceneObject* parent) = 0;
    // The loaded scene, or null before the first load.
    virtual Scene* currentScene() = 0;
    // The whole engine, for the game's scripts; the engine's own parts keep to the above.
    virtual Engine& engine() = 0;

protected:
    ~SceneHost() = default;
};

} // namespace engine
