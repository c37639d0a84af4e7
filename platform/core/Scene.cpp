/*
 * Owns the scene's objects and decides when scripts wake and when objects go. destroy only queues;
 * removeDestroyed works through the queues, runs the scripts' onDestroy and then drops the
 * objects. While a Batch is open, new scripts are collected instead of woken, and the end of the
 * outermost batch wakes them. An object marked removed_ no longer counts as part of the scene, and
 * handles to it read as null.
 */
#include "platform/core/Scene.h"

#include "platform/core/SceneHost.h"
#include "platform/core/Script.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <exception>

namespace engine {

Scene::Scene(SceneHost& host, std::string name, int buildIndex)
    : host_(host), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // Runs while every object is still linked and alive, so onDestroy can look at the others.
    for (const auto& script : scripts()) {
        if (Script* s = script.get()) {
            s->runOnDestroy();
        }
    }
    // Marks all objects before any link is cut, so handles already give null while the scene comes
    // apart.
    for (const auto& o : objects_) {
        o->removed_ = true;
    }
    // Children are referenced by raw links; drop them before the objects go.
    for (const auto& o : objects_) {
        o->transform_.children_.clear();
        o->transform_.parent_ = nullptr;
    }
    objects_.clear();
}

// The scene keeps the owning pointer, so the returned reference holds until the object is removed;
// growth of the list moves only pointers.
SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
    auto object = std::make_shared<SceneObject>(*this, std::move(name), nextId_++);
    objects_.push_back(object);
    if (parent != nullptr) {
        object->transform_.setParent(parent, false);
    }
    return *object;
}

SceneObject& Scene::instantiate(std::string_view resourcePath, SceneObject* parent) {
    return host_.instantiate(*this, resourcePath, parent);
}

SceneObject& Scene::instantiate(std::string_view resourcePath, Vec3 worldPosition) {
    // Declared outside the block because the block's end closes the batch, which wakes the scripts
    // unless an outer batch is still open.
    SceneObject* made = nullptr;
    {
        // Placed before its scripts wake, as they may read where they are.
        Batch batch(*this);
        made = &host_.instantiate(*this, resourcePath, nullptr);
        made->transform().setPosition(worldPosition);
    }
    return *made;
}

SceneObject* Scene::find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        // Only the first match of a path is considered: if it is inactive the result is null,
        // whereas a plain name goes on to the next active object.
        SceneObject* o = findPath(nameOrPath);
        return o != nullptr && o->activeInHierarchy() ? o : nullptr;
    }
    for (const auto& o : objects_) {
        // An object queued for destruction is still found until removeDestroyed takes it out.
        if (!o->removed_ && o->name_ == nameOrPath && o->activeInHierarchy()) {
            return o.get();
        }
    }
    return nullptr;
}

SceneObject* Scene::findPath(std::string_view path) const {
    // "A/B/C" looks for a root "A" and hands "B/C" to findChild; without a slash the whole path is
    // the root's name.
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& o : objects_) {
        if (o->removed_ || o->transform_.parent() != nullptr || o->name_ != rootName) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return o.get();
        }
        // Roots may share a name, so a miss below one goes on to the next.
        if (SceneObject* found = o->findChild(path.substr(slash + 1))) {
            return found;
        }
    }
    return nullptr;
}

std::vector<SceneObject*> Scene::findWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    for (const auto& o : objects_) {
        if (!o->removed_ && o->tag_ == tag && o->activeInHierarchy()) {
            found.push_back(o.get());
        }
    }
    return found;
}

std::vector<SceneObject*> Scene::roots() const {
    std::vector<SceneObject*> result;
    for (const auto& o : objects_) {
        if (!o->removed_ && o->transform_.parent() == nullptr) {
            result.push_back(o.get());
        }
    }
    return result;
}

void Scene::destroy(SceneObject& object, float delaySeconds) {
    if (object.removed_) {
        return;
    }
    if (delaySeconds > 0.0f) {
        // With the clock at 12.0, a delay of 0.5 is due at 12.5. destroyPending_ stays unset, so a
        // later call without delay can still remove the object sooner.
        delayedDestroy_.push_back({object.ref(), host_.time().time + delaySeconds});
        return;
    }
    // The flag keeps an object from being queued twice.
    if (!object.destroyPending_) {
        object.destroyPending_ = true;
        pendingDestroy_.push_back(object.ref());
    }
}

void Scene::removeDestroyed() {
    // The small tolerance lets a due time count as reached when summed frame times fall just short
    // of it.
    const double now = host_.time().time + 1e-6;
    for (auto& d : delayedDestroy_) {
        if (d.at <= now) {
            if (SceneObject* o = d.object.get()) {
                // Called without a delay this adds only to pendingDestroy_, so the list being
                // walked does not change.
                destroy(*o);
            }
            d.object.reset();
        }
    }
    // Drops the entries just handled and those whose object went some other way.
    std::erase_if(delayedDestroy_, [](const DelayedDestroy& d) { return !d.object; });
    // onDestroy may destroy more; keep going until nothing is left.
    while (!pendingDestroy_.empty()) {
        // Taken out first, since an onDestroy that destroys more appends to pendingDestroy_ while
        // this batch is walked.
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (const auto& ref : batch) {
            // Null when an ancestor earlier in the batch has already taken this object with it.
            if (SceneObject* o = ref.get()) {
                removeTree(*o);
            }
        }
    }
}

void Scene::removeTree(SceneObject& object) {
    std::vector<SceneObject*> tree;
    tree.push_back(&object);
    // Goes by index because the list grows during the walk: parents come before their children,
    // and the reverse order below relies on that.
    for (std::size_t i = 0; i < tree.size(); ++i) {
        for (SceneObject* child : tree[i]->transform_.children()) {
            tree.push_back(child);
        }
    }
    // Deepest first, so a script's onDestroy still sees its parent.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        for (const auto& c : (*it)->components_) {
            if (auto* s = dynamic_cast<Script*>(c.get())) {
                s->runOnDestroy();
            }
        }
    }
    // Takes the top object out of its surviving parent's child list, which would otherwise keep a
    // raw pointer to it. Links inside the tree go with the tree.
    object.transform_.setParent(nullptr, false);
    for (SceneObject* o : tree) {
        o->removed_ = true;
    }
    std::erase_if(objects_, [](const auto& o) { return o->removed_; });
}

Scene::Batch::~Batch() {
    if (--scene_.batchDepth_ > 0) {
        return;
    }
    // Moved out before waking, as a script's awake may open a batch of its own and fill the list
    // again.
    auto waiting = std::move(scene_.pendingAwake_);
    scene_.pendingAwake_.clear();
    if (std::uncaught_exceptions() > unwinding_) {
        return; // the build failed; nothing of it wakes
    }
    for (const auto& ref : waiting) {
        Script* s = ref.get();
        // Scripts on inactive objects are passed over here and wake when objectActivated reaches
        // them.
        if (s != nullptr && s->gameObject().activeInHierarchy()) {
            s->runAwake();
        }
    }
}

void Scene::scriptAdded(Script& script) {
    if (batchDepth_ > 0) {
        pendingAwake_.push_back(ComponentRef<Script>(script.gameObject().ref(), &script));
        return;
    }
    if (script.gameObject().activeInHierarchy()) {
        script.runAwake();
    }
}

void Scene::objectActivated(SceneObject& object) {
    if (batchDepth_ > 0) {
        return; // the batch wakes them
    }
    wakeTree(object);
}

void Scene::wakeTree(SceneObject& object) {
    if (!object.activeSelf()) {
        return;
    }
    for (const auto& c : object.components_) {
        // The awoken test keeps a script from waking again when its object is switched off and on.
        if (auto* s = dynamic_cast<Script*>(c.get()); s != nullptr && !s->awoken()) {
            s->runAwake();
        }
    }
    // A copy, because a script that wakes may add or move children during the loop.
    const auto children = object.transform_.children();
    for (SceneObject* child : children) {
        wakeTree(*child);
    }
}

// Returns a snapshot of handles in object order, so a caller can run scripts that create or remove
// objects and test each handle before using it.
std::vector<ComponentRef<Script>> Scene::scripts() const {
    std::vector<ComponentRef<Script>> result;
    for (const auto& o : objects_) {
        if (o->removed_) {
            continue;
        }
        for (void* s : o->componentsOf<Script>()) {
            result.emplace_back(ObjectRef(o), static_cast<Script*>(s));
        }
    }
    return result;
}

} // namespace engine
