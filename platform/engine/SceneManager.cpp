/*
 * Owns the current scene and replaces it with another. loadScene just records a name in pending_;
 * Engine::frame calls applyPendingLoad once its systems have run, and the swap happens there.
 * loadSceneNow swaps at once and throws while the scene is busy. Both go through load, which
 * builds the new scene beside the old one. The build list must be read before loadScene, which
 * refuses names that are not in it.
 */
#include "platform/engine/SceneManager.h"

#include "platform/assets/Resources.h"
#include "platform/assets/SceneLoader.h"
#include "platform/core/LoadError.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"

#include <stdexcept>

namespace engine {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

SceneManager::~SceneManager() = default;

void SceneManager::readBuildList() {
    const auto json = engine_.resources().json("Scenes/BuildList");
    if (!json.is_array()) {
        throw LoadError("Scenes/BuildList", "", "expected an array of scene names");
    }
    // Filled aside and moved in at the end, so a bad list throws and leaves the previous one in
    // place.
    std::vector<std::string> names;
    for (const auto& n : json) {
        if (!n.is_string()) {
            throw LoadError("Scenes/BuildList", "", "every entry must be a scene name");
        }
        names.push_back(n.get<std::string>());
    }
    if (names.empty()) {
        throw LoadError("Scenes/BuildList", "", "lists no scenes; the first one is the home scene");
    }
    buildList_ = std::move(names);
}

// loadSceneNow does not refuse an unlisted name; its scene is then built with index -1.
int SceneManager::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < buildList_.size(); ++i) {
        if (buildList_[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void SceneManager::loadScene(std::string_view name) {
    if (indexOf(name) < 0) {
        Log::error("Scene '" + std::string(name) + "' is not in the build list");
        return;
    }
    // A second request in the same frame overwrites the first.
    pending_ = std::string(name);
}

void SceneManager::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Log::error("No scene at build index " + std::to_string(buildIndex));
        return;
    }
    pending_ = buildList_[static_cast<std::size_t>(buildIndex)];
}

void SceneManager::loadSceneNow(std::string_view name) {
    load(name, false);
}

void SceneManager::load(std::string_view name, bool frameChange) {
    if (loading_ || (current_ && current_->busy())) {
        throw std::logic_error("scene '" + std::string(name) +
                               "' cannot load now while the current scene runs; use loadScene");
    }
    // Declared before the batch, so it also covers the new scripts' awake.
    struct Loading {
        // Cleared by the destructor, so a load that throws does not block later ones.
        bool& flag;
        explicit Loading(bool& f) : flag(f) { flag = true; }
        ~Loading() { flag = false; }
    } loading(loading_);
    // Drops an older request, while a loadScene from the new scripts' awake comes later and stays
    // pending.
    pending_.reset();
    auto scene = std::make_unique<Scene>(engine_, std::string(name), indexOf(name));
    // The new scene is built in full first, so a bad file leaves the current one in place; its
    // scripts wake only once the old scene is gone and the old scripts have had onDestroy.
    Scene::Batch wakeAfterSwap(*scene);
    engine_.loader().populate(*scene, "Scenes/" + std::string(name));
    // The first load has no old scene to picture or clean up after, so it skips both hooks.
    const bool replacing = current_ != nullptr;
    if (frameChange && replacing && sceneEnding_) {
        sceneEnding_(*current_);
    }
    current_.reset();
    current_ = std::move(scene);
    // Runs before wakeAfterSwap ends, so the service callbacks it discards are the old scripts'
    // and not ones the new scripts request in awake.
    if (frameChange && replacing && sceneEnded_) {
        sceneEnded_();
    }
}

void SceneManager::applyPendingLoad() {
    if (!pending_) {
        return;
    }
    const std::string name = *pending_;
    // Cleared first, so a scene that fails to load is not tried again each frame.
    pending_.reset();
    // The new scene's pictures decode once the old scene's have gone (see Engine).
    engine_.resources().holdDecodes();
    // A failure here leaves the old scene running; Engine::frame then starts the held decodes.
    try {
        engine_.loader().validate("Scenes/" + name);
    } catch (const std::exception& e) {
        Log::error(std::string("Cannot load scene: ") + e.what());
        return;
    }
    try {
        load(name, true);
    } catch (const std::exception& e) {
        Log::error(std::string("Cannot load scene: ") + e.what());
    }
}

Scene& SceneManager::current() {
    if (!current_) {
        throw std::logic_error("no scene is loaded");
    }
    return *current_;
}

// The Engine's destructor calls this while its services still exist, since onDestroy may use them.
void SceneManager::unload() {
    if (loading_ || (current_ && current_->busy())) {
        throw std::logic_error("the scene cannot be unloaded while it runs");
    }
    current_.reset();
}

} // namespace engine
