/*
 * Runs an engine on scene files written to test assets and checks how one scene gives way to
 * another. The fixture starts each test in "First" with no frame run yet. A load asked for by name
 * or build index only waits until the frame ends, so those tests call `fx.frame()` before looking
 * at the result, while `fx.load()` takes effect at once. Probe scripts append their callbacks to a
 * shared list, which lets a test check the order of teardown and wake-up as well as the final
 * scene.
 */
#include "platform/engine/SceneManager.h"

#include "support/EngineFixture.h"
#include "support/ProbeScript.h"
#include "support/TestAssets.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/LoadError.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using enginetest::CallList;
using enginetest::EngineFixture;
using enginetest::TestAssets;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// State that belongs to the game rather than a scene, as the cross-scene state does.
struct Visits {
    static inline int count = 0;
};

// Counts its own wake-ups outside any scene, so the total shows how many times a scene holding one
// was loaded.
class Visitor : public engine::Script {
public:
    SCENE_TYPE_NAME(Visitor)
    void awake() override { ++Visits::count; }
};

class SceneManagerTest : public ::testing::Test {
protected:
    // The members already exist when this body runs, so the engine is up before its scenes are
    // written. The script types and the build list must be in place before the final load, which
    // needs both.
    SceneManagerTest() {
        assets.writeScene("First", R"({"objects": [
            {"name": "Keeper", "components": [{"type": "ProbeScript"}, {"type": "Visitor"}]},
            {"name": "FirstOnly"}
        ]})");
        assets.writeScene("Second", R"({"objects": [
            {"name": "Keeper", "components": [{"type": "ProbeScript"}, {"type": "Visitor"}]},
            {"name": "SecondOnly"}
        ]})");
        // "Fine" is valid and listed ahead of the unknown component, so a loader that kept objects
        // as it read them would leave "Fine" behind.
        assets.writeScene("Broken", R"({"objects": [
            {"name": "Fine"},
            {"name": "Odd", "components": [{"type": "NoSuchComponent"}]}
        ]})");
        enginetest::registerProbe(fx.engine().registry(), calls);
        fx.engine().registry().addScript<Visitor>();
        fx.engine().scenes().setBuildList({"First", "Second", "Broken"});
        // The count is static and outlives each fixture. It is cleared before the load so that the
        // first "Visitor" brings it to 1.
        Visits::count = 0;
        fx.load("First");
    }
    engine::SceneManager& scenes() { return fx.engine().scenes(); }

    // Declared first: the probes write to it until the engine is gone.
    CallList calls;
    TestAssets assets;
    EngineFixture fx{assets.path()};
};

TEST_F(SceneManagerTest, ALoadReplacesEveryObjectAtTheEndOfTheFrame) {
    // Taken before the load because both scenes have a "Keeper": a later find by name would return
    // the new one and could not show that the old one is gone.
    const engine::ObjectRef oldKeeper = fx.scene().find("Keeper")->ref();
    scenes().loadScene("Second");
    EXPECT_TRUE(scenes().hasPendingLoad());
    EXPECT_EQ(fx.scene().name(), "First") << "nothing changes before the end of the frame";

    fx.frame();
    EXPECT_EQ(fx.scene().name(), "Second");
    EXPECT_EQ(fx.scene().buildIndex(), 1);
    EXPECT_FALSE(oldKeeper);
    EXPECT_EQ(fx.scene().find("FirstOnly"), nullptr);
    EXPECT_NE(fx.scene().find("SecondOnly"), nullptr);
    // The old scene's scripts finish before the new ones wake.
    EXPECT_THAT(calls, ElementsAre("Keeper.awake@0", "Keeper.start@1", "Keeper.update@1",
                                   "Keeper.onDestroy@1", "Keeper.awake@1"));
    fx.frame();
    EXPECT_THAT(calls, Contains("Keeper.start@2"));
}

TEST_F(SceneManagerTest, StaticStateSurvivesSceneLoads) {
    scenes().loadScene(1);
    fx.frame();
    scenes().loadScene(0);
    fx.frame();
    EXPECT_EQ(fx.scene().name(), "First");
    // One wake-up from the fixture's load of "First", one from "Second" and one from "First"
    // again.
    EXPECT_EQ(Visits::count, 3);
}

TEST_F(SceneManagerTest, UnknownScenesAreLoggedAndIgnored) {
    scenes().loadScene("Atlantis");
    // The build list holds three scenes, so 0 to 2 are the valid indexes.
    scenes().loadScene(7);
    scenes().loadScene(-1);
    EXPECT_FALSE(scenes().hasPendingLoad());
    fx.frame();
    EXPECT_EQ(fx.scene().name(), "First");
    EXPECT_TRUE(fx.log().contains("Scene 'Atlantis' is not in the build list"));
    EXPECT_TRUE(fx.log().contains("No scene at build index 7"));
}

// A queued load has no caller left to catch an error, so the failure goes to the log and the frame
// completes.
TEST_F(SceneManagerTest, ASceneThatFailsToLoadKeepsTheCurrentOne) {
    const engine::ObjectRef keeper = fx.scene().find("Keeper")->ref();
    scenes().loadScene("Broken");
    fx.frame();
    ASSERT_TRUE(scenes().hasScene());
    EXPECT_EQ(fx.scene().name(), "First");
    EXPECT_TRUE(keeper) << "the old objects are untouched";
    EXPECT_EQ(fx.scene().find("Fine"), nullptr) << "nothing of the broken file is left";
    EXPECT_THAT(calls, ::testing::Not(Contains("Keeper.onDestroy@1")));
    EXPECT_TRUE(fx.log().contains("Cannot load scene"));
    EXPECT_TRUE(fx.log().contains("NoSuchComponent"));
    fx.frame();
    EXPECT_THAT(calls, Contains("Keeper.update@2")) << "the game goes on";
}

TEST_F(SceneManagerTest, LoadingNowAFileThatFailsThrowsAndKeepsTheCurrentScene) {
    try {
        fx.load("Broken");
        FAIL() << "expected a LoadError";
    } catch (const engine::LoadError& e) {
        EXPECT_THAT(e.what(), HasSubstr("Broken"));
        // The error's text names the scene, while `object()` names the entry whose component is
        // unknown.
        EXPECT_EQ(e.object(), "Odd");
    }
    ASSERT_TRUE(scenes().hasScene());
    EXPECT_EQ(fx.scene().name(), "First");
    EXPECT_NE(fx.scene().find("Keeper"), nullptr);
}

// Loading now would free the script that asks while it runs; the engine refuses and says so.
TEST_F(SceneManagerTest, LoadingNowFromInsideTheSceneIsRefusedAndTheGameGoesOn) {
    using Hook = enginetest::ProbeScript::Hook enginetest::ProbeScript::*;
    // Each case pairs a label with a pointer to one hook member, so a single loop body can install
    // the same callback at different moments of the script's life.
    const struct {
        const char* hook;
        Hook member;
    } cases[] = {{"start", &enginetest::ProbeScript::onStart},
                 {"update", &enginetest::ProbeScript::onUpdate},
                 {"onDestroy", &enginetest::ProbeScript::onDestroyed}};
    const auto refusals = [this] {
        const auto texts = fx.log().texts();
        return std::count_if(texts.begin(), texts.end(), [](const std::string& t) {
            return t.find("cannot load now while the current scene runs") != std::string::npos;
        });
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hook);
        // The log keeps the refusals of earlier cases, so each case must raise the count rather
        // than merely find the message.
        const auto before = refusals();
        // Brings back the "Keeper" destroyed by the previous case, with no hook set. Its start has
        // not run yet, so a hook set now still catches it.
        fx.load("First");
        auto* keeper = fx.scene().find("Keeper")->getComponent<enginetest::ProbeScript>();
        keeper->*c.member = [](enginetest::ProbeScript& self) {
            self.engine().scenes().loadSceneNow("Second");
        };
        fx.frame();
        // Gives the onDestroy case its trigger. The start and update cases have already fired in
        // the frame before.
        fx.scene().destroy(*fx.scene().find("Keeper"));
        fx.frame();
        EXPECT_EQ(fx.scene().name(), "First");
        EXPECT_GT(refusals(), before);
        fx.frame();
    }
}

TEST_F(SceneManagerTest, TheBuildListIsReadFromItsFile) {
    assets.write("Scenes/BuildList.json", R"(["Second", "First"])");
    scenes().readBuildList();
    EXPECT_THAT(scenes().buildList(), ElementsAre("Second", "First"));
    // Index 0 was "First" under the fixture's list, so reaching "Second" shows that indexes follow
    // the list just read.
    scenes().loadScene(0);
    fx.frame();
    EXPECT_EQ(fx.scene().name(), "Second");

    // Well-formed JSON, but an object where an array of names is expected.
    assets.write("Scenes/BuildList.json", R"({"first": "Second"})");
    EXPECT_THROW(scenes().readBuildList(), engine::LoadError);
}

} // namespace
