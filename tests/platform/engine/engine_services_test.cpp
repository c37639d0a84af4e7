#include "support/EngineFixture.h"
#include "support/ProbeScript.h"
#include "support/TestAssets.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/ScriptedSocialNetwork.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A script asks the social network for something and, in the same frame, leaves its scene: the
// answer belongs to scripts that are gone by the time it comes.
TEST(EngineServicesTest, ASceneChangeDropsTheCallbacksTheServicesStillOwe) {
    for (const bool changeScene : {false, true}) {
        enginetest::CallList calls; // outlives the scene, whose probe writes to it to the end
        enginetest::EngineFixture fx;
        auto social = std::make_shared<engine::ScriptedSocialNetwork>();
        social->setInitialized(true);
        fx.engine().setSocialNetwork(social);
        fx.engine().setServicePoll([social] { social->poll(); });
        fx.load("Demo");
        auto& probe = fx.scene().createObject("Asker").addComponent<enginetest::ProbeScript>(calls);
        bool asked = false;
        bool delivered = false;
        probe.onUpdate = [&](enginetest::ProbeScript& self) {
            if (asked) {
                return;
            }
            asked = true;
            social->shareLink({},
                              [&delivered](const engine::ShareLinkResult&) { delivered = true; });
            if (changeScene) {
                self.engine().scenes().loadScene("Demo");
            }
        };
        fx.frames(4);
        ASSERT_TRUE(asked);
        EXPECT_EQ(delivered, !changeScene)
            << (changeScene ? "with" : "without") << " a scene change";
    }
}

// The new scene's creation-time hook asks for something (as the home screen starts the social
// network at awake): what the old scene was owed goes, what the new one asked for stays.
TEST(EngineServicesTest, WhatTheNewScenesAwakeAsksForSurvivesTheSceneChange) {
    enginetest::CallList calls;
    enginetest::TestAssets assets;
    assets.writeScene("Leaving", R"({"objects": [{"name": "Leaver"}]})");
    assets.writeScene("Arriving", R"({"objects": [{"name": "Asker", "components": [
        {"type": "Asker"}]}]})");
    enginetest::EngineFixture fx{assets.path()};
    auto social = std::make_shared<engine::ScriptedSocialNetwork>();
    social->setInitialized(true);
    fx.engine().setSocialNetwork(social);
    fx.engine().setServicePoll([social] { social->poll(); });
    bool oldDelivered = false;
    bool newDelivered = false;
    fx.engine().registry().add(
        "Asker", [&](engine::SceneObject& o, const engine::ComponentProps&, engine::LoadContext&) {
            auto& probe = o.addComponent<enginetest::ProbeScript>(calls);
            probe.onAwake = [&](enginetest::ProbeScript&) {
                social->shareLink({}, [&](const engine::ShareLinkResult&) { newDelivered = true; });
            };
        });
    fx.engine().scenes().setBuildList({"Leaving", "Arriving"});
    fx.load("Leaving");
    auto& leaver = fx.scene().find("Leaver")->addComponent<enginetest::ProbeScript>(calls);
    bool left = false;
    leaver.onUpdate = [&](enginetest::ProbeScript& self) {
        if (left) {
            return;
        }
        left = true;
        social->shareLink({}, [&](const engine::ShareLinkResult&) { oldDelivered = true; });
        self.engine().scenes().loadScene("Arriving");
    };
    fx.frames(4);
    ASSERT_EQ(fx.scene().name(), "Arriving");
    EXPECT_FALSE(oldDelivered);
    EXPECT_TRUE(newDelivered);
}

} // namespace
