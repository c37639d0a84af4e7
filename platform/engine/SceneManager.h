#pragma once
// Which scene is loaded, the build list of scene names, and a pending load that replaces every
// object of the current scene at the end of the frame. Static state of the game survives.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class Scene;

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // Reads the build list ("Scenes/BuildList": a JSON array of scene names, index 0 first).
    void readBuildList();
    void setBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
    const std::vector<std::string>& buildList() const { return buildList_; }

    // Asks for a scene by name or build index; it replaces the current one at the end of the
    // frame. An unknown name or index is logged and ignored.
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);
    // Loads now; for start-up and tests. Throws LoadError on a bad file, and the current scene
    // (if any) stays. Throws std::logic_error while code of the current scene runs (a hook, a
    // handler, a routine, a frame phase): that code would be freed under itself; it asks with
    // loadScene instead.
    void loadSceneNow(std::string_view name);
    bool hasPendingLoad() const { return pending_.has_value(); }
    // End of frame: performs the pending load. A scene file that fails to load is logged and
    // the current scene stays.
    void applyPendingLoad();

    // Called during the frame's scene change with the old scene, once the new one is built and
    // just before the old one goes (a direct loadSceneNow does not call it).
    void setSceneEnding(std::function<void(const Scene&)> ending) {
        sceneEnding_ = std::move(ending);
    }
    // Called when the frame's scene change has ended a scene, before the new one's scripts
    // wake (a direct loadSceneNow does not call it).
    void setSceneEnded(std::function<void()> ended) { sceneEnded_ = std::move(ended); }

    bool hasScene() const { return current_ != nullptr; }
    Scene& current();
    // Drops the current scene (every script gets onDestroy).
    void unload();

private:
    int indexOf(std::string_view name) const;
    void load(std::string_view name, bool frameChange);
    Engine& engine_;
    std::vector<std::string> buildList_;
    std::unique_ptr<Scene> current_;
    std::optional<std::string> pending_;
    std::function<void(const Scene&)> sceneEnding_;
    std::function<void()> sceneEnded_;
    bool loading_ = false;
};

} // namespace engine
