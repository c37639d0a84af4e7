/*
 * Runs a script's hooks, named handlers and routines so that an exception ends only the call that
 * threw it. Hooks and handlers go through guarded(), while routine steps hand their error back to
 * be logged here. One-way flags keep awake, start and onDestroy from running twice. Routines stay
 * in routines_ until a sweep outside any pass drops the stopped and finished ones.
 */
#include "platform/core/Script.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"

#include <algorithm>

namespace engine {

void Script::registerHandler(std::string name, std::function<void()> handler) {
    handlers_[std::move(name)] = std::move(handler);
}

bool Script::hasHandler(std::string_view name) const {
    return handlers_.find(name) != handlers_.end();
}

bool Script::invokeHandler(std::string_view name) {
    const auto it = handlers_.find(name);
    if (it == handlers_.end()) {
        return false;
    }
    // A copy, so a handler that re-registers itself does not pull the rug from under the call.
    const auto handler = it->second;
    guarded(name, handler);
    return true;
}

std::vector<std::string> Script::handlerNames() const {
    std::vector<std::string> names;
    for (const auto& [name, handler] : handlers_) {
        names.push_back(name);
    }
    return names;
}

void Script::bindField(std::string name, FieldTarget target) {
    fields_[std::move(name)] = target;
}

void Script::startRoutine(Routine routine, std::string name) {
    // The first step ran before this call, so its failure is already stored in the routine and is
    // logged here instead of being thrown at the caller.
    if (auto error = routine.takeError()) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            logFailure(name, e.what());
        } catch (...) {
            logFailure(name, "unknown error");
        }
        return;
    }
    // Nothing is kept for a routine that finished in its first step, or for a script whose
    // destruction has begun.
    if (routine.done() || destroyed_) {
        return;
    }
    routine.arm(time());
    routines_.push_back(
        std::make_unique<OwnedRoutine>(OwnedRoutine{std::move(name), std::move(routine), false}));
}

void Script::stopAllRoutines() {
    if (routineDepth_ > 0) {
        // Inside a pass: the running step still needs its frame. Only the routines that exist
        // now stop; one started later in the same step goes on.
        for (const auto& r : routines_) {
            r->stopped = true;
        }
        return;
    }
    routines_.clear();
}

bool Script::hasRunningRoutines() const {
    return std::any_of(routines_.begin(), routines_.end(),
                       [](const auto& r) { return !r->stopped && !r->routine.done(); });
}

const Time& Script::time() const {
    return host().time();
}

Input& Script::input() const {
    return host().input();
}

void Script::runAwake() {
    if (awoken_) {
        return;
    }
    // Set before the hook runs, so an awake() that throws or leads back here is not run again.
    awoken_ = true;
    guarded("Awake", [this] { awake(); });
}

void Script::runStart() {
    if (started_) {
        return;
    }
    started_ = true;
    guarded("Start", [this] { start(); });
}

void Script::runUpdate() {
    guarded("Update", [this] { update(); });
}

void Script::runRoutines() {
    const Time& now = time();
    const Scene::Busy busy(scene());
    ++routineDepth_;
    // Routines started during this pass wait for the next frame.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Each entry is a separate allocation, so this reference holds even if the step starts a
        // routine and routines_ reallocates. With two routines at the start, a third added by the
        // first is left out of this pass because count stays 2.
        OwnedRoutine& owned = *routines_[i];
        if (owned.stopped || !owned.routine.ready(now)) {
            continue;
        }
        if (auto error = owned.routine.resume()) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                logFailure(owned.name, e.what());
            } catch (...) {
                logFailure(owned.name, "unknown error");
            }
        }
        // Sets up the wait the step has just asked for, measured from this frame's time.
        owned.routine.arm(now);
    }
    --routineDepth_;
    sweepRoutines();
}

void Script::sweepRoutines() {
    if (routineDepth_ > 0) {
        return;
    }
    std::erase_if(routines_, [](const auto& r) { return r->stopped || r->routine.done(); });
}

void Script::runOnDestroy() {
    if (destroyed_) {
        return;
    }
    // Raised before the hook so that startRoutine() called from onDestroy() drops the routine.
    destroyed_ = true;
    // A script that never woke gets no onDestroy(), as it has nothing from awake() to undo.
    if (awoken_) {
        guarded("OnDestroy", [this] { onDestroy(); });
    }
    stopAllRoutines();
}

void Script::logFailure(std::string_view step, std::string_view what) const {
    Log::error(typeName() + " on \"" + gameObject().name() + "\" failed in " + std::string(step) +
               ": " + std::string(what));
}

} // namespace engine
