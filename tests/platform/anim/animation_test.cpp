/*
 * Plays short keyframe clips on a small scene and reads the animated position, scale and colour
 * back after a fixed number of frames. Most tests share a fixture whose panel moves while its
 * child fades, so one clip shows curves on the object itself and on a child. Frames last a
 * sixtieth of a second, which makes 15 of them half of a 0.5 second clip. Other tests load clips
 * through a scene file, feed the parser bad clips, or sample a curve directly without a scene.
 */
#include "platform/anim/Animation.h"

#include "support/BlankScene.h"

#include "platform/assets/Resources.h"
#include "platform/core/LoadError.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;

// Both curves are linear over the whole length, so progress can be read straight off: at a
// fraction f of the clip x is 2f and the child's alpha is 1 - f.
std::shared_ptr<const AnimationClip> slide(const char* name, float length, bool loop = false) {
    AnimationClip clip;
    clip.name = name;
    clip.length = length;
    clip.loop = loop;
    // An empty path means the object that carries the Animation; "Shade" on the next curve is
    // looked up below it.
    clip.curves.push_back({"", AnimatedProperty::Position, {{0.0f, {0, 0}}, {length, {2, 0}}}});
    clip.curves.push_back({"Shade", AnimatedProperty::Alpha, {{0.0f, {1}}, {length, {0}}}});
    return std::make_shared<const AnimationClip>(std::move(clip));
}

class AnimationTest : public ::testing::Test {
protected:
    AnimationTest() {
        auto& o = blank.fx.scene().createObject("Panel");
        auto& shade = blank.fx.scene().createObject("Shade", &o);
        shade.addComponent<engine::SpriteRenderer>();
        animation = &o.addComponent<engine::Animation>();
        animation->clips["Open"] = slide("Open", 0.5f);
        animation->clips["Spin"] = slide("Spin", 0.5f, true);
        // Play() without a name uses this clip, while "Spin" has to be asked for.
        animation->defaultClip = "Open";
    }
    float x() const { return animation->gameObject().transform().localPosition.x; }
    float alpha() {
        return blank.fx.scene()
            .findPath("Panel/Shade")
            ->getComponent<engine::SpriteRenderer>()
            ->color.a;
    }

    enginetest::BlankScene blank;
    // Points into the scene that blank holds, so it is good only while that scene is loaded. The
    // test that loads another scene looks up its own Animation instead.
    engine::Animation* animation = nullptr;
};

TEST_F(AnimationTest, TheDefaultClipPlaysForwardsInScaledTimeAndStopsAtItsEnd) {
    ASSERT_TRUE(animation->Play());
    EXPECT_EQ(animation->currentClip(), "Open");
    EXPECT_FLOAT_EQ(x(), 0.0f);
    blank.fx.frames(15);
    // 15 frames are 0.25 of 0.5 seconds, so x is half way from 0 to 2 and alpha half way from 1 to
    // 0.
    EXPECT_NEAR(x(), 1.0f, 1e-3f);
    EXPECT_NEAR(alpha(), 0.5f, 1e-3f) << "curves on a child by path";
    EXPECT_TRUE(animation->isPlaying());
    blank.fx.frames(15);
    EXPECT_FLOAT_EQ(x(), 2.0f);
    EXPECT_FALSE(animation->isPlaying());
    blank.fx.frames(5);
    EXPECT_FLOAT_EQ(x(), 2.0f) << "held at the end";

    // Playing again after the end starts over and poses the object at once, so x drops from 2 to 0
    // before any frame. With the time scale at 0 the ten frames then add nothing.
    animation->Play();
    blank.fx.engine().time().timeScale = 0.0f;
    blank.fx.frames(10);
    EXPECT_FLOAT_EQ(x(), 0.0f) << "time scale 0 holds it";
}

TEST_F(AnimationTest, ANamedClipAtSpeedMinusOnePlaysBackwardsFromItsEnd) {
    // A negative speed starts at the clip's length and counts down, so it finishes at time 0 with
    // x at 0 and alpha back at 1.
    ASSERT_TRUE(animation->Play("Open", -1.0f));
    EXPECT_FLOAT_EQ(x(), 2.0f) << "the end pose shows at once";
    blank.fx.frames(15);
    EXPECT_NEAR(x(), 1.0f, 1e-3f);
    blank.fx.frames(15);
    EXPECT_FLOAT_EQ(x(), 0.0f);
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    EXPECT_FALSE(animation->isPlaying());
}

TEST_F(AnimationTest, ALoopingClipWrapsAround) {
    animation->Play("Spin");
    // 45 frames are 0.75 seconds; less one full turn of 0.5 that leaves 0.25, where x is 1 again.
    // Without wrapping x would be held at 2.
    blank.fx.frames(45);
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_NEAR(x(), 1.0f, 1e-3f) << "three quarters of a second is half way round the second time";
}

TEST_F(AnimationTest, AnUnknownClipOrNoDefaultIsLoggedAndPlaysNothing) {
    EXPECT_FALSE(animation->Play("Close"));
    EXPECT_TRUE(blank.fx.log().contains("Animation on \"Panel\" has no clip 'Close'"));
    // With the default's name gone, Play() has nothing to fall back on, even though the clips
    // themselves are still there.
    animation->defaultClip.clear();
    EXPECT_FALSE(animation->Play());
    EXPECT_FALSE(animation->isPlaying());
}

TEST_F(AnimationTest, ClipsLoadFromFilesAndPlayAutomatically) {
    blank.assets.write("Animations/Grow.json", R"({"name": "Grow", "length": 0.25,
        "curves": [{"path": "", "property": "scale", "keys": [{"t": 0, "v": [0, 0]},
                                                            {"t": 0.25, "v": [1, 1]}]},
                   {"property": "color", "keys": [{"t": 0, "v": [1, 0, 0, 1]}]}]})");
    blank.assets.writeScene("Grows", R"({"objects": [{"name": "Pop", "components": [
        {"type": "SpriteRenderer"},
        {"type": "Animation", "clips": ["Animations/Grow"], "playAutomatically": true}]}]})");
    blank.fx.load("Grows");
    auto& pop = *blank.fx.scene().find("Pop");
    const auto* anim = pop.getComponent<engine::Animation>();
    // The scene names no default, so the one clip it lists becomes it; playAutomatically then
    // needs no call to Play.
    EXPECT_EQ(anim->defaultClip, "Grow");
    blank.fx.frame();
    // One frame is 1/60 of a second in a clip of 0.25, so the scale has gone 1/15 of the way from
    // 0 to 1.
    EXPECT_NEAR(pop.transform().localScale.x, 1.0f / 15.0f, 1e-3f);
    // This curve has a single key, whose value holds for the whole clip, and no path, which counts
    // as the object itself.
    EXPECT_EQ(pop.getComponent<engine::SpriteRenderer>()->color, (engine::Color{1, 0, 0, 1}));
    blank.fx.frames(20);
    EXPECT_FLOAT_EQ(pop.transform().localScale.y, 1.0f);
}

// Colour curves reach whatever draws the object in a colour: a widget as well as a sprite,
// both at once when an object has both; other components are left alone.
TEST_F(AnimationTest, AlphaCurvesFadeWidgetsAndSpritesAlike) {
    auto& shade = *blank.fx.scene().findPath("Panel/Shade");
    // The fixture already gave this object a SpriteRenderer, so it now has two components with a
    // colour and the curve must reach both.
    auto& image = shade.addComponent<engine::Image>();
    ASSERT_TRUE(animation->Play());
    blank.fx.frames(15);
    EXPECT_NEAR(image.color.a, 0.5f, 1e-3f);
    EXPECT_NEAR(alpha(), 0.5f, 1e-3f);
    // An alpha curve writes only the alpha; the other channels keep what they had.
    EXPECT_FLOAT_EQ(image.color.r, 1.0f);
}

TEST(AnimationClipTest, BadClipFilesAreLoadErrorsNamingTheFile) {
    const char* bad[] = {
        R"({"curves": []})",
        R"({"length": 1, "curves": [{"property": "wobble", "keys": []}]})",
        R"({"length": 1, "curves": [{"property": "scale", "keys": [{"t": "soon", "v": [1]}]}]})",
    };
    for (const char* text : bad) {
        try {
            (void)engine::parseAnimationClip(nlohmann::json::parse(text), "Animations/Bad");
            // Reached only when the parser did not throw. The failure is not fatal, so the
            // remaining texts are still tried.
            ADD_FAILURE() << "accepted " << text;
        } catch (const engine::LoadError& e) {
            EXPECT_EQ(e.file(), "Animations/Bad") << text;
        }
    }
}

TEST(AnimationCurveTest, SamplesInterpolateBetweenKeysAndHoldOutside) {
    const engine::AnimationCurve curve{
        "", AnimatedProperty::Scale, {{0.0f, {0, 10}}, {1.0f, {1, 20}}, {3.0f, {5, 20}}}};
    struct Case {
        float t;
        float a;
        float b;
    };
    // Times before the first key and after the last hold that key's values. At 2, half way between
    // the keys at 1 and 3, the first value is 1 + (5 - 1) / 2 = 3 while the second stays at 20.
    const Case cases[] = {{-1, 0, 10}, {0, 0, 10}, {0.5f, 0.5f, 15}, {2, 3, 20}, {9, 5, 20}};
    for (const Case& c : cases) {
        const auto v = curve.sample(c.t);
        // The size is asserted first because the lines below index both values.
        ASSERT_EQ(v.size(), 2u);
        EXPECT_FLOAT_EQ(v[0], c.a) << c.t;
        EXPECT_FLOAT_EQ(v[1], c.b) << c.t;
    }
}

} // namespace
