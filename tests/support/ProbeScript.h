#pragma once
// A script that writes down every lifecycle call it gets as "Object.hook@frame", so a test can
// compare the order with the documented one. Optional callbacks let a hook do more (create an
// object, throw, start a routine).

#include "platform/core/Script.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class ComponentRegistry;
}

namespace enginetest {

using CallList = std::vector<std::string>;

class ProbeScript : public engine::Script {
public:
    explicit ProbeScript(CallList& calls) : calls_(calls) {}
    std::string typeName() const override { return "ProbeScript"; }

    void awake() override { record("awake", onAwake); }
    void start() override { record("start", onStart); }
    void update() override { record("update", onUpdate); }
    void onDestroy() override { record("onDestroy", onDestroyed); }

    // Writes "Object.what@frame" to the list.
    void note(const std::string& what);

    using Hook = std::function<void(ProbeScript&)>;
    Hook onAwake;
    Hook onStart;
    Hook onUpdate;
    Hook onDestroyed;

private:
    void record(const std::string& hook, const Hook& extra);
    CallList& calls_;
};

// Lets scene files name "ProbeScript"; every probe they make writes to `calls`.
void registerProbe(engine::ComponentRegistry& registry, CallList& calls);

} // namespace enginetest
