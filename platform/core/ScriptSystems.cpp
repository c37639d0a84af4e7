/*
 * Registers three frame passes that start, update and step the routines of a scene's scripts. Each
 * pass takes its own list of handles, so a script added midway waits for a later pass and a
 * destroyed one reads as null.
 */
#include "platform/core/ScriptSystems.h"

#include "platform/core/FrameSystems.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Script.h"

namespace engine {
namespace {

void runStarts(Scene& scene, const Time&) {
    for (const auto& ref : scene.scripts()) {
        Script* s = ref.get();
        // A disabled or hidden script keeps its start() pending until a frame finds it enabled and
        // active.
        if (s != nullptr && s->awoken() && !s->started() && s->enabled &&
            s->gameObject().activeInHierarchy()) {
            s->runStart();
        }
    }
}

void runUpdates(Scene& scene, const Time&) {
    for (const auto& ref : scene.scripts()) {
        Script* s = ref.get();
        if (s != nullptr && s->started() && s->enabled && s->gameObject().activeInHierarchy()) {
            s->runUpdate();
        }
    }
}

void runRoutines(Scene& scene, const Time&) {
    // A coroutine the game started keeps its schedule while its object is hidden.
    for (const auto& ref : scene.scripts()) {
        if (Script* s = ref.get()) {
            s->runRoutines();
        }
    }
}

} // namespace

void addScriptSystems(FrameSystems& systems) {
    systems.add("First-frame hooks", runStarts);
    systems.add("Updates", runUpdates);
    systems.add("Routines", runRoutines);
}

} // namespace engine
