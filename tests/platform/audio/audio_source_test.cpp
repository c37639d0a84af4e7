/*
 * Plays a short clip through an AudioSource with no audio device open and checks when isPlaying
 * turns false. The end of a sound therefore has to come from the clip's length and the time that
 * frames take, not from a device. The fixture creates the source and gives it its clip; the tests
 * then call Play or Stop and step frames to move time on.
 */
#include "platform/audio/AudioSource.h"

#include "support/BlankScene.h"

#include "platform/assets/Resources.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        source = &blank.fx.scene().createObject("Speaker").addComponent<engine::AudioSource>();
        // 0.045 s of sound: playing for two frames of 1/60 s, over by the third.
        source->clip = blank.fx.engine().resources().audio("Sounds/click");
    }
    enginetest::BlankScene blank;
    engine::AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, ClipsLoadWithTheirLengthWithoutADevice) {
    EXPECT_FALSE(blank.fx.engine().audio().isOpen());
    ASSERT_NE(source->clip, nullptr);
    EXPECT_NEAR(source->clip->length(), 0.045, 0.001);
    EXPECT_EQ(blank.fx.engine().resources().audio("Sounds/click"), source->clip) << "loaded once";
}

TEST_F(AudioSourceTest, IsPlayingFollowsTheClipLengthInRealTime) {
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // Two frames are 0.033 s, short of the clip's 0.045 s; the third makes 0.05 s and passes it.
    blank.fx.frames(2);
    EXPECT_TRUE(source->isPlaying());
    blank.fx.frame();
    EXPECT_FALSE(source->isPlaying());

    blank.fx.engine().time().timeScale = 0.0f;
    source->Play();
    blank.fx.frames(3);
    EXPECT_FALSE(source->isPlaying()) << "sound keeps real time, not game time";
}

TEST_F(AudioSourceTest, PlayingAgainRestartsAndStopEndsAtOnce) {
    source->Play();
    blank.fx.frames(2);
    source->Play();
    // Four frames, or 0.067 s, have passed since the first Play, so only a restart can keep the
    // sound going.
    blank.fx.frames(2);
    EXPECT_TRUE(source->isPlaying()) << "restarted two frames ago";
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ALoopingSourcePlaysUntilStopped) {
    source->loop = true;
    source->Play();
    // Two seconds, more than forty times the clip's length.
    blank.fx.frames(120);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, WithoutAClipNothingPlays) {
    // A sound that can't be loaded gives a null clip and a log line, and Play has to accept that.
    source->clip = blank.fx.engine().resources().audio("Sounds/none");
    EXPECT_EQ(source->clip, nullptr);
    EXPECT_TRUE(blank.fx.log().contains("Missing or unreadable sound 'Sounds/none'"));
    source->Play();
    EXPECT_FALSE(source->isPlaying());
}

} // namespace
