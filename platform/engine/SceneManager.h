#pragma once
// Which scene is loaded, the build list of scene names, and a pending load that replaces every
// object of the current scene at the end of the frame. Static state of the game survives.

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
    // (if any) stays.
    void loadSceneNow(std::string_view name);
    bool hasPendingLoad() const { return pending_.has_value(); }
    // End of frame: performs the pending load. A scene file that fails to load is logged and
    // the current scene stays.
    void applyPendingLoad();

    bool hasScene() const { return current_ != nullptr; }
    Scene& current();
    // Drops the current scene (every script gets onDestroy).
    void unload();

private:
    int indexOf(std::string_view name) const;
    Engine& engine_;
    std::vector<std::string> buildList_;
    std::unique_ptr<Scene> current_;
    std::optional<std::string> pending_;
};

} // namespace engine
