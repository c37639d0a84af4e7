#include "support/EngineFixture.h"
#include "support/ProbeScript.h"

#include "platform/core/Scene.h"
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

} // namespace
