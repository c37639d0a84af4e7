#include "platform/audio/AudioSystem.h"

#include "support/EngineFixture.h"

#include "platform/assets/Resources.h"
#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

namespace {

TEST(AudioSystemTest, TheDeviceOpensOnItsOwnThreadAndThenPlaysClips) {
    // The suite runs on SDL's dummy driver: a device that opens, plays nothing and is quick.
    enginetest::EngineFixture fx;
    const auto clip = fx.engine().resources().audio("Sounds/click");
    ASSERT_NE(clip, nullptr);
    engine::AudioSystem audio(true);
    audio.waitUntilSettled();
    audio.poll();
    ASSERT_TRUE(audio.isOpen());
    const int channel = audio.play(*clip, false, 0.5f);
    EXPECT_GE(channel, 0);
    audio.stop(channel);
}

TEST(AudioSystemTest, AWantedDeviceOpensOnlyOnceAskedTo) {
    engine::AudioSystem audio(true);
    audio.poll();
    EXPECT_FALSE(audio.isOpen()); // nothing opens it before the app asks
    audio.open();
    audio.waitUntilSettled();
    EXPECT_TRUE(audio.isOpen());
}

TEST(AudioSystemTest, AClosedDeviceTakesNoTimeAndPlaysNothing) {
    enginetest::EngineFixture fx;
    const auto clip = fx.engine().resources().audio("Sounds/click");
    ASSERT_NE(clip, nullptr);
    engine::AudioSystem audio(false);
    audio.waitUntilSettled();
    EXPECT_FALSE(audio.isOpen());
    EXPECT_EQ(audio.play(*clip, true, 1.0f), -1);
}

} // namespace
