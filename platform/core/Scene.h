#pragma once
// The objects of one loaded scene, in creation order. The scene owns them; it creates, finds and
// destroys them and runs their scripts' hooks in the order the engine asks for.

#include "platform/core/Math.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/SceneObject.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class SceneHost;
class Script;

class Scene {
public:
    Scene(SceneHost& host, std::string name, int buildIndex);
    // Every script gets onDestroy, then every object goes.
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    SceneHost& host() const { return host_; }

    // A new empty object, last child of `parent` (or a root).
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // A copy of the template at `resourcePath` ("Prefabs/AmountP"), as a root or last child of
    // `parent`. Throws LoadError when the template cannot be read.
    SceneObject& instantiate(std::string_view resourcePath, SceneObject* parent = nullptr);
    SceneObject& instantiate(std::string_view resourcePath, Vec3 worldPosition);

    // First active object of that name in creation order; a name with '/' is a path from a root.
    SceneObject* find(std::string_view nameOrPath) const;
    // Object at "Root/Child/Grandchild" (active or not), or null.
    SceneObject* findPath(std::string_view path) const;
    // Active objects with that tag, in creation order.
    std::vector<SceneObject*> findWithTag(std::string_view tag) const;
    template <class T> T* findComponent() const {
        for (const auto& o : objects_) {
            if (!o->removed_ && o->activeInHierarchy()) {
                if (auto* t = o->getComponent<T>()) {
                    return t;
                }
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> findComponents(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const auto& o : objects_) {
            if (!o->removed_ && (includeInactive || o->activeInHierarchy())) {
                for (void* t : o->template componentsOf<T>()) {
                    found.push_back(static_cast<T*>(t));
                }
            }
        }
        return found;
    }
    const std::vector<std::shared_ptr<SceneObject>>& objects() const { return objects_; }
    std::vector<SceneObject*> roots() const;

    // Removes the object and its descendants at the end of this frame, or once `delaySeconds` of
    // scaled time have passed.
    void destroy(SceneObject& object, float delaySeconds = 0.0f);
    // Removes at once; for objects that never became part of the game (a failed load).
    void discard(SceneObject& object) { removeTree(object); }
    // Runs at the end of every frame: removes what is due.
    void removeDestroyed();

    // While a batch lives, new scripts wait; at its end they are woken in creation order.
    // Scene files and templates are built inside one so fields are wired before awake.
    class Batch {
    public:
        explicit Batch(Scene& scene) : scene_(scene), unwinding_(std::uncaught_exceptions()) {
            ++scene_.batchDepth_;
        }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Scene& scene_;
        int unwinding_;
    };

    // While one lives, code of this scene is running (a hook, a handler, a routine step, a
    // frame phase): the scene must not be replaced under it.
    class Busy {
    public:
        explicit Busy(Scene& scene) : scene_(scene) { scene_.enterBusy(); }
        ~Busy() { scene_.leaveBusy(); }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        Scene& scene_;
    };
    bool busy() const { return busyDepth_ > 0; }
    void enterBusy() { ++busyDepth_; }
    void leaveBusy() { --busyDepth_; }

    // Engine side.
    void scriptAdded(Script& script);
    void objectActivated(SceneObject& object);
    // Scripts of live objects in creation order, as handles that survive destruction.
    std::vector<ComponentRef<Script>> scripts() const;

private:
    void removeTree(SceneObject& object);
    void wakeTree(SceneObject& object);

    struct DelayedDestroy {
        ObjectRef object;
        double at;
    };

    SceneHost& host_;
    std::string name_;
    int buildIndex_;
    std::uint64_t nextId_ = 1;
    std::vector<std::shared_ptr<SceneObject>> objects_;
    std::vector<ObjectRef> pendingDestroy_;
    std::vector<DelayedDestroy> delayedDestroy_;
    std::vector<ComponentRef<Script>> pendingAwake_;
    int batchDepth_ = 0;
    int busyDepth_ = 0;
};

} // namespace engine
