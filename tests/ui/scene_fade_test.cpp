// A scene fades in from black over a fifth of a second of real time, taking no taps meanwhile.

#include "ui/SceneFade.h"

#include "home/HomeFixture.h"

#include "platform/ui/Image.h"

#include <gtest/gtest.h>

namespace {

TEST(SceneFadeTest, TheVeilClearsEvenlyOverTheFade) {
    EXPECT_FLOAT_EQ(SceneFade::veilAlpha(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(SceneFade::veilAlpha(0.1f), 0.5f);
    EXPECT_FLOAT_EQ(SceneFade::veilAlpha(0.2f), 0.0f);
    EXPECT_FLOAT_EQ(SceneFade::veilAlpha(3.0f), 0.0f);
}

class SceneFadeHomeTest : public HomeFixture {};

TEST_F(SceneFadeHomeTest, TheHomeScreenFadesInAndTheVeilGoes) {
    seedPlayer("Ann", "2026/12/23", 100);
    startHome(2);
    engine::SceneObject* veil = scene().findPath("SceneFadeVeil/Veil");
    ASSERT_NE(veil, nullptr);
    const float early = veil->getComponent<engine::Image>()->color.a;
    EXPECT_GT(early, 0.5f);
    EXPECT_FALSE(veil->getComponent<engine::Image>()->raycastTarget);
    // A paused game still fades in: the veil counts real time.
    engine.time().timeScale = 0.0f;
    runFrames(6);
    EXPECT_LT(veil->getComponent<engine::Image>()->color.a, early);
    runFrames(10);
    EXPECT_EQ(scene().findPath("SceneFadeVeil"), nullptr);
}

} // namespace
