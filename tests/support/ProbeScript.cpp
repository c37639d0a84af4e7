/*
 * Lifecycle hooks go through record, which lists the call before running the test's callback, so a
 * hook that throws still shows in the list.
 */
#include "support/ProbeScript.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/engine/Engine.h"

namespace enginetest {

void ProbeScript::note(const std::string& what) {
    calls_.push_back(gameObject().name() + "." + what + "@" +
                     std::to_string(engine().time().frameCount));
}

void ProbeScript::record(const std::string& hook, const Hook& extra) {
    note(hook);
    if (extra) {
        extra(*this);
    }
}

void registerProbe(engine::ComponentRegistry& registry, CallList& calls) {
    // The factory and the probes it makes hold a reference to the list, so calls must outlive
    // them.
    registry.add("ProbeScript",
                 [&calls](engine::SceneObject& object, const engine::ComponentProps& props,
                          engine::LoadContext& ctx) {
                     auto& probe = object.addComponent<ProbeScript>(calls);
                     engine::ComponentRegistry::configureScript(probe, props, ctx);
                 });
}

} // namespace enginetest
