// A scene change cross-fades: the old scene's look fades out over the new scene in a fifth of a
// second of real time, taking no taps meanwhile; the first scene of a run fades in from black.

#include "ui/SceneFade.h"

#include "home/HomeFixture.h"
#include "support/HeadlessView.h"
#include "support/PngImage.h"

#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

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
    // The run's first scene has no scene before it: it fades in from black.
    EXPECT_FALSE(veil->getComponent<engine::Image>()->sprite.has_value());
    EXPECT_EQ(veil->getComponent<engine::Image>()->color.r, 0.0f);
    // A paused game still fades in: the veil counts real time.
    engine.time().timeScale = 0.0f;
    runFrames(6);
    EXPECT_LT(veil->getComponent<engine::Image>()->color.a, early);
    runFrames(10);
    EXPECT_EQ(scene().findPath("SceneFadeVeil"), nullptr);
}

} // namespace

// With a renderer, a scene change keeps the old scene's look and fades it out over the new
// scene, which is live from its first frame.
class SceneCrossFadeTest : public HomeFixture {
protected:
    SceneCrossFadeTest() {
        engine.setFrameCapture([this](const engine::Scene& old) {
            return view.renderer().capture(old, engine.resources());
        });
    }

    enginetest::PngImage shot() { return view.draw(engine); }
    // Mean difference of every channel over the screen, 0..255.
    static double difference(const enginetest::PngImage& a, const enginetest::PngImage& b) {
        double sum = 0.0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                const enginetest::Rgba p = a.at(x, y);
                const enginetest::Rgba q = b.at(x, y);
                sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            }
        }
        return sum / (3.0 * a.width() * a.height());
    }
    float veilAlpha() {
        engine::SceneObject* veil = scene().findPath("SceneFadeVeil/Veil");
        return veil != nullptr ? veil->getComponent<engine::Image>()->color.a : 0.0f;
    }

    enginetest::HeadlessView view;
};

TEST_F(SceneCrossFadeTest, TheOldScenesLookFadesOutOverTheTicketInAFifthOfASecond) {
    seedPlayer("Ann", "2026/12/23", 100);
    startHome();
    runSeconds(3.5f); // the greeting and the home screen's own fade are over
    const enginetest::PngImage home = shot();

    tap("Canvas/ButtonMillion");
    ASSERT_EQ(scene().name(), "MillionLottery");
    // The ticket's first frame still shows the home screen whole: the change does not flash.
    const enginetest::PngImage first = shot();
    EXPECT_FLOAT_EQ(veilAlpha(), 1.0f);
    runFrames(6); // 0.1 s
    const float halfway = veilAlpha();
    const enginetest::PngImage middle = shot();
    runFrames(7);
    EXPECT_EQ(scene().findPath("SceneFadeVeil"), nullptr) << "the fade lasts about 0.2 s";
    const enginetest::PngImage ticket = shot();

    const double apart = difference(home, ticket);
    ASSERT_GT(apart, 20.0) << "the two scenes look too alike to tell a fade";
    // Only the pressed button's shade tells the first frame from the home screen.
    EXPECT_LT(difference(first, home), apart * 0.05);
    EXPECT_GT(halfway, 0.3f);
    EXPECT_LT(halfway, 0.7f);
    // Half-way the picture lies half-way between the two looks.
    for (const enginetest::PngImage* end : {&home, &ticket}) {
        EXPECT_GT(difference(middle, *end), apart * 0.3);
        EXPECT_LT(difference(middle, *end), apart * 0.7);
    }
}

// The look kept for the fade is drawn apart from the screen (into a picture without an alpha
// channel, which fades fast): labels, tints, blends and fills must come out as on the screen.
TEST_F(SceneCrossFadeTest, TheOldScenesLookIsTheScreenAsDrawnPixelForPixel) {
    seedPlayer("Ann", "2026/12/23", 100);
    startHome();
    runSeconds(3.5f);
    const enginetest::PngImage screen = shot();
    const auto look = view.renderer().capture(scene(), engine.resources());
    ASSERT_NE(look, nullptr);
    ASSERT_EQ(look->width(), screen.width());
    ASSERT_EQ(look->height(), screen.height());
    int differing = 0;
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            const engine::Color c = look->getPixel(x, screen.height() - 1 - y);
            const enginetest::Rgba p = screen.at(x, y);
            const auto byte = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
            if (byte(c.r) != p.r || byte(c.g) != p.g || byte(c.b) != p.b || byte(c.a) != 255) {
                ++differing;
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(SceneCrossFadeTest, TheNewSceneTakesTapsWhileTheOldOneFadesOut) {
    seedPlayer("Ann", "2026/12/23", 100);
    startHome();
    tap("Canvas/ButtonMillion");
    ASSERT_EQ(scene().name(), "MillionLottery");
    runSeconds(1.0f);
    // HOME from the ticket: the home screen loads at the end of the next frame.
    for (engine::Script* script : scene().findComponents<engine::Script>()) {
        if (script->hasHandler("goHome")) {
            script->invokeHandler("goHome");
        }
    }
    runFrames(1);
    ASSERT_EQ(scene().name(), "Home");
    ASSERT_GT(veilAlpha(), 0.9f);

    tap("Canvas/ButtonOdds");

    EXPECT_GT(veilAlpha(), 0.5f) << "the tap was meant to land during the fade";
    EXPECT_EQ(scaleOf("Canvas/PanelOdds"), 1.0f) << "ODDS did not answer during the fade";
}
