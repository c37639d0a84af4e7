#pragma once
// Component types by the name scene files give them. Each platform folder registers its own
// parts (registerUiComponents and its kind); the app registers the game's scripts. A factory adds
// the component to an object and reads its properties; a property it never reads is a load
// error; references to other objects are resolved once the whole file exists.

#include "platform/core/ComponentProps.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Script.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;
class SceneObject;
class Texture;
struct AnimationClip;
struct Sprite;

// What a factory may use while one file is being built. The resources it names come from the
// loader that builds the file (assets/ResourceLoadContext), so every room can register its
// types from here without standing on the loader.
class LoadContext {
public:
    explicit LoadContext(std::string file) : file_(std::move(file)) {}
    virtual ~LoadContext() = default;
    LoadContext(const LoadContext&) = delete;
    LoadContext& operator=(const LoadContext&) = delete;

    const std::string& file() const { return file_; }
    // The resources a component names. One that does not resolve is a LoadError naming the
    // file and `owner`: a scene never loads with a picture, sound or clip silently missing.
    virtual Sprite sprite(std::string_view path, const SceneObject& owner) const = 0;
    virtual std::shared_ptr<const AudioClip> sound(std::string_view path,
                                                   const SceneObject& owner) const = 0;
    virtual std::shared_ptr<const AnimationClip> animationClip(std::string_view path,
                                                               const SceneObject& owner) const = 0;
    // Looks the picture at `path` up each time it is called (none when there is none), so a
    // picture that may never show is not loaded with the file.
    virtual std::function<std::shared_ptr<Texture>()>
    pictureOnDemand(std::string_view path) const = 0;
    // Calls `assign` with the object at `path` once the file is built; a path that does not
    // resolve is a LoadError naming the file and `owner`. Paths are relative to the template's
    // root first ("." is the root itself), then from the scene's roots.
    void wire(SceneObject& owner, std::string path, std::function<void(SceneObject&)> assign);

    // Engine side.
    struct Pending {
        SceneObject* owner;
        std::string path;
        std::function<void(SceneObject&)> assign;
    };
    std::vector<Pending>& pending() { return pending_; }

private:
    std::string file_;
    std::vector<Pending> pending_;
};

class ComponentRegistry {
public:
    using Factory = std::function<void(SceneObject&, const ComponentProps&, LoadContext&)>;

    void add(std::string typeName, Factory factory);
    // A component type under its own name (T::TYPE_NAME, see SCENE_TYPE_NAME): the factory adds
    // a T, then `configure(T&, const ComponentProps&, LoadContext&)` reads its properties.
    template <class T, class Configure> void add(Configure configure) {
        add(std::string(T::TYPE_NAME),
            [configure](SceneObject& object, const ComponentProps& props, LoadContext& ctx) {
                configure(object.addComponent<T>(), props, ctx);
            });
    }
    // A component type with no properties.
    template <class T> void add() {
        add<T>([](T&, const ComponentProps&, LoadContext&) {});
    }
    // A script type: made with its default constructor, then its bound fields are set from
    // the entry's "fields" object.
    template <class T> void addScript() {
        add<T>([](T& script, const ComponentProps& props, LoadContext& ctx) {
            configureScript(script, props, ctx);
        });
    }
    const Factory* find(std::string_view typeName) const;
    std::vector<std::string> names() const;

    static void configureScript(Script& script, const ComponentProps& props, LoadContext& ctx);

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

// Small readers shared by the factories; they throw nlohmann::json errors on wrong types.
Vec2 readVec2(const nlohmann::json& j);
Vec3 readVec3(const nlohmann::json& j);
Color readColor(const nlohmann::json& j);

} // namespace engine
