/*
 * Pins down when script hooks run and what happens when one throws. Probe scripts append
 * "Object.hook@frame" to a call list, and the tests compare that list with the exact sequence
 * expected across creation, activation, enabling, scene loading and destruction. In a frame the
 * start phase comes first, then the updates, then the removal of destroyed objects; awake runs
 * outside these phases, as soon as an object is active and complete. The error tests arm a hook
 * with an exception and check both the log text and that the other calls still happen.
 */
#include "platform/core/Script.h"

#include "support/BlankScene.h"
#include "support/ProbeScript.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

using enginetest::BlankScene;
using enginetest::CallList;
using enginetest::ProbeScript;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ScriptLifecycleTest : public ::testing::Test {
protected:
    // On an active object addComponent wakes the probe before this returns. A hook set on the
    // result is therefore too late for awake but in time for start, update and destroy.
    ProbeScript& addProbe(const std::string& name, engine::SceneObject* parent = nullptr) {
        auto& object = blank.fx.scene().createObject(name, parent);
        return object.addComponent<ProbeScript>(calls);
    }
    long frameCount() { return blank.fx.engine().time().frameCount; }

    // Declared before blank so that it is destroyed after it; probes may still record calls while
    // the engine shuts down.
    CallList calls; // outlives the engine, whose probes write to it
    BlankScene blank;
};

// Frame 1 adds an object and frame 3 destroys one, both from inside A's update, so the scene
// changes while updates are under way. C must not slip into the update phase already running, and
// B must not drop out of it.
TEST_F(ScriptLifecycleTest, HooksRunInFrameOrderAndMidFrameObjectsStartNextFrame) {
    auto& a = addProbe("A");
    addProbe("B");
    a.onUpdate = [this](ProbeScript& self) {
        if (frameCount() == 1) {
            addProbe("C");
        }
        // A updates before B, so B is already marked when its own turn comes. It still gets
        // update@3, then onDestroy@3 at the end of the frame.
        if (frameCount() == 3) {
            self.scene().destroy(*self.scene().find("B"));
        }
    };
    blank.fx.frames(4);

    EXPECT_THAT(calls, ElementsAre(
                           // awake at creation, before any frame
                           "A.awake@0", "B.awake@0",
                           // every start before the first update
                           "A.start@1", "B.start@1", "A.update@1",
                           // made during A's update: awake at once, nothing more this frame
                           "C.awake@1", "B.update@1",
                           // next frame: its start comes in the start phase
                           "C.start@2", "A.update@2", "B.update@2", "C.update@2",
                           // destroyed during the frame: still updated, gone at its end
                           "A.update@3", "B.update@3", "C.update@3", "B.onDestroy@3", "A.update@4",
                           "C.update@4"));
}

// The start phase must not pick up objects added while it runs. Late wakes at once in frame 1 but
// gets neither start nor update until frame 2, where its start precedes both updates.
TEST_F(ScriptLifecycleTest, AnObjectMadeInAStartHookStartsOnTheNextFrame) {
    auto& a = addProbe("A");
    a.onStart = [this](ProbeScript&) { addProbe("Late"); };
    blank.fx.frames(2);
    EXPECT_THAT(calls, ElementsAre("A.awake@0", "A.start@1", "Late.awake@1", "A.update@1",
                                   "Late.start@2", "A.update@2", "Late.update@2"));
}

// Activity is inherited: Child itself is never switched off, only its parent. The two idle frames
// still count, so awake is stamped 2, the first active frame is 3, frame 4 is silent and frame 5
// brings an update without a second awake or start.
TEST_F(ScriptLifecycleTest, AnInactiveObjectWakesWhenActivatedAndOnlyUpdatesWhileActive) {
    auto& parent = blank.fx.scene().createObject("Parent");
    parent.setActive(false);
    addProbe("Child", &parent);
    blank.fx.frames(2);
    EXPECT_THAT(calls, IsEmpty()) << "nothing runs under an inactive parent";

    parent.setActive(true);
    EXPECT_THAT(calls, ElementsAre("Child.awake@2"));
    blank.fx.frame();
    parent.setActive(false);
    blank.fx.frame();
    parent.setActive(true);
    blank.fx.frame();
    EXPECT_THAT(calls,
                ElementsAre("Child.awake@2", "Child.start@3", "Child.update@3", "Child.update@5"))
        << "awake once; no update in frame 4 while inactive";
}

TEST_F(ScriptLifecycleTest, ADisabledScriptNeitherStartsNorUpdatesUntilEnabled) {
    auto& probe = addProbe("A");
    // Awake has already run inside addProbe, so clearing the flag holds back only start and
    // update. Both then come in frame 3, the first frame with the script enabled.
    probe.enabled = false;
    blank.fx.frames(2);
    probe.enabled = true;
    blank.fx.frame();
    EXPECT_THAT(calls, ElementsAre("A.awake@0", "A.start@3", "A.update@3"));
}

// Scripts of a scene file wake after the whole file exists, with their fields wired, even to
// objects further down the file.
class WiredAtAwake : public engine::Script {
public:
    // Each binding ties a key of the scene file's "fields" object to the address of a member of
    // this very instance. The names must match the JSON, and the members must stay where they are.
    WiredAtAwake() {
        bindField("target", &target);
        bindField("count", &count);
        bindField("label", &label);
    }
    SCENE_TYPE_NAME(WiredAtAwake)
    void awake() override {
        sawTarget = static_cast<bool>(target);
        sawCount = count;
    }
    engine::ObjectRef target;
    int count = 0;
    std::string label;
    bool sawTarget = false;
    int sawCount = 0;
};

// First refers to Later/Leaf, which stands below it in the file. The reference can resolve only
// once the objects of the whole file exist, so creation, wiring and awake have to be separate
// passes.
TEST(ScriptFileLifecycleTest, FieldsAreWiredBeforeAwakeEvenToLaterObjects) {
    enginetest::TestAssets assets;
    assets.writeScene("Wired", R"({"objects": [
        {"name": "First", "components": [{"type": "WiredAtAwake",
            "fields": {"target": "Later/Leaf", "count": 7, "label": "seven"}}]},
        {"name": "Later", "children": [{"name": "Leaf"}]}
    ]})");
    enginetest::EngineFixture fx(assets.path());
    // Must come before load, which looks up component types by name.
    fx.engine().registry().addScript<WiredAtAwake>();
    fx.load("Wired");

    const auto* script = fx.scene().find("First")->getComponent<WiredAtAwake>();
    ASSERT_NE(script, nullptr);
    EXPECT_TRUE(script->sawTarget);
    EXPECT_EQ(script->sawCount, 7);
    EXPECT_EQ(script->label, "seven");
    EXPECT_EQ(script->target.get(), fx.scene().findPath("Later/Leaf"));
}

TEST(ScriptFileLifecycleTest, FileScriptsWakeInFileOrderAndStartOnTheFirstFrame) {
    // Declared before the engine fixture so that it is destroyed after it.
    CallList calls;
    enginetest::TestAssets assets;
    assets.writeScene("Probes", R"({"objects": [
        {"name": "One", "components": [{"type": "ProbeScript"}]},
        {"name": "Two", "children": [{"name": "Three", "components": [{"type": "ProbeScript"}]}]},
        {"name": "Off", "active": false, "components": [{"type": "ProbeScript"}]}
    ]})");
    enginetest::EngineFixture fx(assets.path());
    enginetest::registerProbe(fx.engine().registry(), calls);
    fx.load("Probes");
    // Three wakes in file order although it is nested under Two, which has no script. Off is
    // inactive and adds no entry, here or in the frame that follows.
    EXPECT_THAT(calls, ElementsAre("One.awake@0", "Three.awake@0"));
    fx.frame();
    EXPECT_THAT(calls, ElementsAre("One.awake@0", "Three.awake@0", "One.start@1", "Three.start@1",
                                   "One.update@1", "Three.update@1"));
}

class ScriptErrorTest : public ScriptLifecycleTest {};

// Thrower is created between two healthy scripts, so one that runs before it and one that runs
// after it are both covered. Its hook throws in each of the 3 frames and is tried again every
// time, hence 3 log lines.
TEST_F(ScriptErrorTest, AThrowingUpdateStopsNeitherTheOtherScriptsNorTheNextFrames) {
    addProbe("Before");
    auto& thrower = addProbe("Thrower");
    addProbe("After");
    thrower.onUpdate = [](ProbeScript&) { throw std::runtime_error("boom"); };
    blank.fx.frames(3);

    for (const char* name : {"Before", "After"}) {
        for (int frame = 1; frame <= 3; ++frame) {
            const std::string call = std::string(name) + ".update@" + std::to_string(frame);
            // A count of exactly one also rules out a frame's updates being run again after the
            // exception.
            EXPECT_EQ(std::count(calls.begin(), calls.end(), call), 1) << call;
        }
    }
    EXPECT_EQ(blank.fx.log().count("ProbeScript on \"Thrower\" failed in Update: boom"), 3u);
}

TEST_F(ScriptErrorTest, EachHookFailureIsLoggedWithTheScriptAndTheStep) {
    // A lambda without captures converts to a plain function pointer, so each row can pick which
    // of the probe's hooks receives the throwing function. Awake has no row: the probe has already
    // woken when arm is called.
    struct Case {
        const char* step;
        void (*arm)(ProbeScript&, ProbeScript::Hook);
    };
    const Case cases[] = {
        {"Start", [](ProbeScript& p, ProbeScript::Hook h) { p.onStart = std::move(h); }},
        {"Update", [](ProbeScript& p, ProbeScript::Hook h) { p.onUpdate = std::move(h); }},
        {"OnDestroy", [](ProbeScript& p, ProbeScript::Hook h) { p.onDestroyed = std::move(h); }},
    };
    for (const Case& c : cases) {
        // A new list and engine per case keep log lines and calls from one step out of the next.
        // The order matters, since the list must outlive the engine.
        CallList own;
        BlankScene fresh;
        auto& probe = fresh.fx.scene()
                          .createObject(std::string("Failing") + c.step)
                          .addComponent<ProbeScript>(own);
        c.arm(probe, [](ProbeScript&) { throw std::logic_error("bad state"); });
        // This frame runs start and update. The destroy request is carried out at the end of the
        // second frame, which is where the OnDestroy case throws.
        fresh.fx.frame();
        fresh.fx.scene().destroy(probe.gameObject());
        fresh.fx.frame();
        EXPECT_TRUE(fresh.fx.log().contains(std::string("ProbeScript on \"Failing") + c.step +
                                            "\" failed in " + c.step + ": bad state"))
            << c.step;
        // In the Update case too the entry is expected, so the probe has to record a call before
        // it runs the hook that throws.
        EXPECT_EQ(std::count(own.begin(), own.end(), std::string("Failing") + c.step + ".update@1"),
                  1)
            << "a failed " << c.step << " does not keep the update from running";
    }
}

TEST_F(ScriptErrorTest, AThrowingAwakeIsLoggedAndTheScriptStillStarts) {
    auto& object = blank.fx.scene().createObject("Waker");
    // Adding the probe to an inactive object postpones awake, which leaves time to set onAwake.
    // Activating the object then triggers the failing hook.
    object.setActive(false);
    auto& probe = object.addComponent<ProbeScript>(calls);
    probe.onAwake = [](ProbeScript&) { throw std::runtime_error("no config"); };
    object.setActive(true);
    blank.fx.frame();
    EXPECT_TRUE(blank.fx.log().contains("ProbeScript on \"Waker\" failed in Awake: no config"));
    // A failed awake still counts as done: it is not repeated, and start and update follow in the
    // next frame as usual.
    EXPECT_THAT(calls, ElementsAre("Waker.awake@0", "Waker.start@1", "Waker.update@1"));
}

TEST_F(ScriptErrorTest, AThrowingHandlerEndsOnlyThatCall) {
    auto& probe = addProbe("Panel");
    int after = 0;
    probe.registerHandler("Save", [] { throw std::runtime_error("disk full"); });
    probe.registerHandler("Count", [&after] { ++after; });
    // The result tells whether a handler of that name exists, not whether it succeeded: Save
    // throws and still yields true, Missing yields false.
    EXPECT_TRUE(probe.invokeHandler("Save"));
    EXPECT_TRUE(probe.invokeHandler("Count"));
    EXPECT_FALSE(probe.invokeHandler("Missing"));
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(blank.fx.log().contains("ProbeScript on \"Panel\" failed in Save: disk full"));
    // The probe stays in service after the failed handler, so its normal update must still arrive.
    blank.fx.frame();
    EXPECT_EQ(calls.back(), "Panel.update@1");
}

} // namespace
