/*
 * Runs the spinning indicator in a ticket stage for a set number of frames and reads the angle of
 * its circle. Each angle follows from 200 degrees per second of game time, so the cases differ in
 * frame length, time scale and whether the object is active. Two further cases check that the
 * indicator leaves scratching alone and that it logs a message when placed outside the UI.
 */
#include "ui/LoadingCircle.h"

#include "ticket/CellStage.h"

#include "platform/core/Time.h"

#include <gtest/gtest.h>

namespace {

// The indicator as the ticket scenes place it: the template, shown.
constexpr const char* INDICATOR = R"(,
  {"template": "Prefabs/LoadingCircle", "name": "CircleLoader"})";

float angle(CellStage& stage) {
    return stage.scene().findPath("CircleLoader/Circle")->transform().localRotationZ;
}

class LoadingCircleRateTest : public ::testing::TestWithParam<int> {};

TEST_P(LoadingCircleRateTest, Turns200DegreesCounterClockwiseInOneSecond) {
    const int fps = GetParam();
    CellStage stage(INDICATOR);
    // The frame count and frame length make one second together, for example 30 frames of 1/30 s,
    // so each rate must end at the same angle.
    stage.frames(fps, 1.0f / static_cast<float>(fps));
    // Positive about z is counter-clockwise on screen.
    EXPECT_NEAR(angle(stage), 200.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, LoadingCircleRateTest, ::testing::Values(30, 60, 120));

TEST(LoadingCircle, StandsStillWhileGameTimeIsStoppedAndGoesOnAfter) {
    CellStage stage(INDICATOR);
    // Half a second: 30 frames of 1/60 s at 200 degrees per second give 100.
    stage.frames(30);
    const float before = angle(stage);
    EXPECT_NEAR(before, 100.0f, 0.01f);

    stage.engine().time().timeScale = 0.0f;
    stage.frames(60);
    // Compared exactly, since stopped time must add nothing at all, not merely little.
    EXPECT_EQ(angle(stage), before);

    stage.engine().time().timeScale = 1.0f;
    stage.frames(30);
    EXPECT_NEAR(angle(stage), 200.0f, 0.01f);
}

TEST(LoadingCircle, FollowsScaledTime) {
    CellStage stage(INDICATOR);
    stage.engine().time().timeScale = 0.5f;
    stage.frames(60);
    EXPECT_NEAR(angle(stage), 100.0f, 0.01f);
}

TEST(LoadingCircle, HiddenItKeepsItsAngleAndCarriesOnWhenShownAgain) {
    CellStage stage(INDICATOR);
    stage.frames(15);
    engine::SceneObject& indicator = *stage.scene().findPath("CircleLoader");
    indicator.setActive(false);
    stage.frames(60);
    // The 15 frames before hiding gave 50 degrees; counting the 60 hidden ones would have added
    // 200 more.
    EXPECT_NEAR(angle(stage), 50.0f, 0.01f);
    indicator.setActive(true);
    stage.frames(15);
    EXPECT_NEAR(angle(stage), 100.0f, 0.01f);
}

TEST(LoadingCircle, TheIndicatorDoesNotStopScratching) {
    CellStage stage(INDICATOR);
    engine::SceneObject& cell = stage.makeCell({0.0f, 0.0f}, 1); // under the centred indicator
    stage.frames(1);
    stage.hold(0, {0.0f, 0.0f}, 1);
    EXPECT_EQ(coverTexture(cell).transparentPixels(), 900);
}

TEST(LoadingCircle, OutsideTheUiItSaysWhatItNeeds) {
    CellStage stage(R"(,
  {"name": "Spinner", "components": [{"type": "LoadingCircle"}]})");
    stage.frames(10);
    EXPECT_TRUE(stage.log().contains("rect transform"));
    EXPECT_EQ(stage.scene().find("Spinner")->transform().localRotationZ, 0.0f);
}

} // namespace
