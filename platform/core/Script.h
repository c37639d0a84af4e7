#pragma once
// Base of the game's behaviour: a component with lifecycle hooks, named handlers that scene
// files bind buttons to, fields that scene files wire, and the routines it owns.
//
// Lifecycle, per script:
//   awake()     once, when the object is first active in its scene: for scene files after every
//               object of the file exists and fields are wired; for templates after the whole
//               copy exists; for code-made objects at addComponent. May not count on another
//               script's awake() having run (their order is the file's), nor on the first
//               frame's input or time.
//   start()     once, in the first-frame phase of the first frame after awake, before the first
//               update(). Objects created during play get it on the next frame. Every script
//               of the file on an active object has woken by then.
//   update()    every frame while the object is active in the hierarchy and the script enabled.
//               May not block or sleep: waits are routines (co_await waitSeconds), which count
//               game time.
//   onDestroy() when the object is removed (end of frame, or the scene is replaced). Routines are
//               ended right after it. Other objects may already be gone (hold ObjectRefs, never
//               raw pointers); it may not start routines (they end at once) or create objects in
//               a scene that is going.
// No hook, handler or routine step may replace the scene at once (SceneManager::loadSceneNow
// refuses while the scene runs): it asks with loadScene, applied after the frame. Removal is
// deferred too: a destroyed object stays until the end of the frame.
// Any exception a hook, a handler or a routine step throws is caught by the engine and logged
// with the script and the step; only that call ends.

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

struct Time;
class Input;
class Scene;

class Script : public Component {
public:
    // A value a scene file may give a field.
    using FieldTarget =
        std::variant<ObjectRef*, int*, float*, bool*, std::string*, std::vector<std::string>*>;

    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void onDestroy() {}

    bool enabled = true;

    // Handlers by name, for button bindings and the input script.
    void registerHandler(std::string name, std::function<void()> handler);
    bool hasHandler(std::string_view name) const;
    // Runs the handler under the engine's error guard; false when there is no such handler.
    bool invokeHandler(std::string_view name);
    std::vector<std::string> handlerNames() const;

    // Fields by name, wired from scene files (objects by scene path, numbers, text, lists of
    // text such as resource paths).
    void bindField(std::string name, FieldTarget target);
    const std::map<std::string, FieldTarget, std::less<>>& fields() const { return fields_; }

    // Takes ownership of a started routine. Its first step has already run.
    void startRoutine(Routine routine, std::string name = "routine");
    // Ends every routine of this script (safe to call from inside one of them).
    void stopAllRoutines();
    bool hasRunningRoutines() const;

    const Time& time() const;
    Input& input() const;

    // Engine side of the lifecycle.
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    void runAwake();
    void runStart();
    void runUpdate();
    void runRoutines();
    void runOnDestroy();

    // Runs `call` under the error guard, naming this script and `step` in the log.
    template <class F> bool guarded(std::string_view step, F&& call) {
        const Scene::Busy busy(scene());
        try {
            call();
            return true;
        } catch (const std::exception& e) {
            logFailure(step, e.what());
        } catch (...) {
            logFailure(step, "unknown error");
        }
        return false;
    }

private:
    struct OwnedRoutine {
        std::string name;
        Routine routine;
        bool stopped = false;
    };
    void logFailure(std::string_view step, std::string_view what) const;
    void sweepRoutines();

    std::map<std::string, std::function<void()>, std::less<>> handlers_;
    std::map<std::string, FieldTarget, std::less<>> fields_;
    std::vector<std::unique_ptr<OwnedRoutine>> routines_; // stable while a step starts another
    int routineDepth_ = 0;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
};

} // namespace engine
