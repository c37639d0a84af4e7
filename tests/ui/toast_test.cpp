/*
 * Checks a toast from construction to removal: what it adds to a scene, its geometry, how long it
 * stays, how several take turns and how it keeps clear of buttons. The first group of tests steps
 * an engine in quarter seconds of game time and inspects the objects; the second renders single
 * frames and looks at the pixels. Both write their scenes as JSON into temporary folders before
 * loading them. Both also set the screen width in CrossSceneClass before making a toast, since the
 * band takes its width from there, and reset that shared state afterwards.
 */
#include "ui/Toast.h"

#include "support/EngineFixture.h"
#include "support/PngImage.h"
#include "support/TempDir.h"
#include "support/TestAssets.h"

#include "platform/backend/Backend.h"
#include "platform/render/Renderer.h"

#include "platform/core/Log.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/CrossSceneClass.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

namespace {

// Scenes of our own: an empty one, and one with its own canvas that is not laid out like a
// screen canvas.
class ToastTest : public ::testing::Test {
protected:
    // The width is recorded before any toast is made, and the Scenes folder is created before
    // write() puts files in it, because opening a file stream does not create folders.
    void SetUp() override {
        engine::Log::setSdlOutput(false);
        CrossSceneClass::reset();
        CrossSceneClass::screenWidtch = 540;
        std::filesystem::create_directories(assets.path() / "Scenes");
        write("Scenes/Empty.json", R"({"objects": []})");
        // The scale of 2 and sorting order of 7 are marks that show whether a toast altered the
        // canvas. The dispatcher is named Events, so one added by a toast under the name
        // EventSystem can be told apart from it.
        write("Scenes/OwnCanvas.json", R"({"objects": [
            {"name": "Canvas", "scale": [2, 2], "components": [{"type": "Canvas", "sortingOrder": 7}],
             "children": [{"name": "Title", "rect": {"sizeDelta": [200, 50]},
                           "components": [{"type": "Text", "text": "Hello"}]}]},
            {"name": "Events", "active": false, "components": [{"type": "EventSystem"}]}]})");
        engine.scenes().setBuildList({"Empty", "OwnCanvas"});
    }
    // The recorded width is static and would otherwise carry over into the next test.
    void TearDown() override { CrossSceneClass::reset(); }

    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before a scene is loaded from it.
    void write(const std::string& relative, const std::string& text) {
        std::ofstream(assets.path() / relative) << text;
    }
    engine::Scene& load(const std::string& name) {
        engine.scenes().loadSceneNow(name);
        return engine.scene();
    }
    // Objects already removed may still be in the scene's list and are skipped. Inactive ones do
    // count, as activity is not looked at.
    int countNamed(const std::string& name) {
        int n = 0;
        for (const auto& o : engine.scene().objects()) {
            n += (!o->removed() && o->name() == name) ? 1 : 0;
        }
        return n;
    }
    // Runs whole steps only: 1.0 gives four frames, and 0 gives none. The small margin keeps
    // rounding in the sum from adding an extra frame.
    void runSeconds(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += STEP) {
            engine.frame(STEP);
        }
    }

    // A quarter is exact in binary, so repeated steps add up without error and a toast's last
    // frame can be predicted exactly.
    static constexpr float STEP = 0.25f;
    enginetest::TempDir assets;
    enginetest::TempDir data;
    // Takes its paths from the two folders above, so they must be declared first; they are then
    // also destroyed after the engine.
    engine::Engine engine{engine::EngineConfig{assets.path(), data.path()}};
};

TEST_F(ToastTest, FirstToastMakesCanvasAndEventSystemAndLaterOnesReuseThem) {
    engine::Scene& scene = load("Empty");

    const Toast first(scene, "one", Toast::DURATION_SHORT);
    // No frame runs between the two toasts or before the checks, so the canvas and dispatcher must
    // already exist when the first constructor returns.
    const Toast second(scene, "two", Toast::DURATION_SHORT);

    EXPECT_EQ(countNamed("Canvas"), 1);
    EXPECT_EQ(countNamed("EventSystem"), 1);
    engine::SceneObject* canvas = scene.find("Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_NE(canvas->getComponent<engine::Canvas>(), nullptr);
    EXPECT_EQ(scene.findComponents<engine::EventSystem>().size(), 1u);

    // Both bands on the one canvas, the newer one last, so drawn on top.
    const auto& children = canvas->transform().children();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0], first.panel().get());
    EXPECT_EQ(children[1], second.panel().get());
    EXPECT_EQ(children[1]->name(), "Toast");
    EXPECT_EQ(second.label()->name(), "Label");
    EXPECT_EQ(second.label()->transform().parent(), second.panel().get());
}

TEST_F(ToastTest, ExistingCanvasAndInactiveEventSystemAreUsedUnchanged) {
    engine::Scene& scene = load("OwnCanvas");
    engine::SceneObject* canvas = scene.find("Canvas");
    ASSERT_NE(canvas, nullptr);

    const Toast toast(scene, "hi", Toast::DURATION_SHORT);

    EXPECT_EQ(countNamed("Canvas"), 1);
    // The scene's own dispatcher is inactive and has another name, so a count of zero means the
    // toast found it anyway and added no second one.
    EXPECT_EQ(countNamed("EventSystem"), 0);
    EXPECT_EQ(canvas->getComponent<engine::Canvas>()->sortingOrder, 7);
    EXPECT_FLOAT_EQ(canvas->transform().localScale.x, 2.0f);
    EXPECT_EQ(canvas->transform().children().back(), toast.panel().get());
    // The size still comes from the recorded width, not from the scaled canvas.
    EXPECT_FLOAT_EQ(toast.panel()->rectTransform()->sizeDelta.x, 540.0f);
}

TEST_F(ToastTest, BandAndLabelGeometryFollowTheRecordedScreenWidth) {
    // An odd width, to show which way the halving rounds.
    CrossSceneClass::screenWidtch = 1081;
    engine::Scene& scene = load("Empty");

    const Toast toast(scene, "Welcome back. Enjoy and have fun.", Toast::DURATION_SHORT);

    engine::SceneObject& band = *toast.panel();
    const engine::RectTransform& bandRect = *band.rectTransform();
    EXPECT_FLOAT_EQ(bandRect.size().x, 1081.0f);
    EXPECT_FLOAT_EQ(bandRect.size().y, 100.0f);
    // 1081 div 2: the odd half pixel is dropped.
    EXPECT_FLOAT_EQ(band.transform().position().x, 540.0f);
    EXPECT_FLOAT_EQ(band.transform().position().y, 200.0f);
    const auto* image = band.getComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->sprite.has_value());
    EXPECT_EQ(image->color, (engine::Color{0.5f, 0.5f, 0.5f, 1.0f}));

    engine::SceneObject& label = *toast.label();
    const engine::RectTransform& labelRect = *label.rectTransform();
    EXPECT_EQ(labelRect.anchorMin, (engine::Vec2{0.0f, 0.0f}));
    EXPECT_EQ(labelRect.anchorMax, (engine::Vec2{1.0f, 1.0f}));
    EXPECT_EQ(labelRect.sizeDelta, (engine::Vec2{1081.0f, 960.0f}));
    EXPECT_EQ(labelRect.anchoredPosition, (engine::Vec2{0.5f, 0.5f}));
    // Twice the width across and band plus canvas height up, centred half a unit off the band.
    const auto corners = labelRect.worldCorners();
    // The label's anchors stretch over the band, so its size is the band's plus sizeDelta: 1081 +
    // 1081 = 2162 across and 100 + 960 = 1060 up. Half of each, 1081 and 530, lies on either side
    // of the centre at 540.5, 200.5. Corner 0 is the lower left and corner 2 the upper right.
    EXPECT_FLOAT_EQ(corners[0].x, 540.5f - 1081.0f);
    EXPECT_FLOAT_EQ(corners[2].x, 540.5f + 1081.0f);
    EXPECT_FLOAT_EQ(corners[0].y, 200.5f - 530.0f);
    EXPECT_FLOAT_EQ(corners[2].y, 200.5f + 530.0f);

    const auto* text = label.getComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "Welcome back. Enjoy and have fun.");
    EXPECT_EQ(text->fontSize, 26);
    EXPECT_TRUE(text->font.empty());
    EXPECT_EQ(text->color, engine::Color::black());
    EXPECT_EQ(text->alignment, engine::TextAnchor::MiddleCenter);
}

TEST_F(ToastTest, BandStaysForItsDurationInGameTime) {
    struct Case {
        int duration;
        float seconds;
    };
    for (const Case c : {Case{Toast::DURATION_SHORT, 3.0f}, Case{Toast::DURATION_LONG, 5.0f}}) {
        SCOPED_TRACE(c.duration);
        engine::Scene& scene = load("Empty");
        const Toast toast(scene, "message", c.duration);

        // For the short toast this is 2.75 seconds, or 11 frames, and the band must still be
        // there; the twelfth frame removes it. The long one goes on its twentieth frame.
        runSeconds(c.seconds - STEP);
        EXPECT_TRUE(toast.panel());
        runSeconds(STEP);
        // The toast object outlives its band: panel() and label() test false once the scene
        // objects are gone.
        EXPECT_FALSE(toast.panel());
        EXPECT_FALSE(toast.label());
        // The canvas and the dispatcher it made serve later toasts.
        EXPECT_EQ(countNamed("Canvas"), 1);
        EXPECT_EQ(countNamed("EventSystem"), 1);
    }
}

TEST_F(ToastTest, ToastsTakeTurnsEachShownForItsWholeTime) {
    // Two toasts of one frame, and one that comes while another shows: never two bands on
    // screen at once, each shown for its whole time, in the order they came.
    const struct {
        const char* what;
        float later; // seconds after the first that the second comes
    } cases[] = {{"the same frame", 0.0f}, {"a second later", 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Scene& scene = load("Empty");
        const Toast first(scene, "first", Toast::DURATION_LONG);
        // With a delay of 0 no frame runs, so both toasts are made in the same frame.
        runSeconds(c.later);
        const Toast second(scene, "second", Toast::DURATION_SHORT);
        runSeconds(STEP);
        ASSERT_TRUE(first.panel());
        ASSERT_TRUE(second.panel());
        EXPECT_TRUE(first.panel()->activeSelf());
        EXPECT_FALSE(second.panel()->activeSelf()) << "the second waits its turn";

        // Brings both cases to 4.75 seconds after the first toast: 0 + 0.25 + 4.5, or 1 + 0.25 +
        // 3.5. The next step reaches five seconds, and in that one frame the first band must go
        // and the second appear.
        runSeconds(5.0f - c.later - 2 * STEP);
        EXPECT_TRUE(first.panel());
        EXPECT_FALSE(second.panel()->activeSelf());
        runSeconds(STEP);
        EXPECT_FALSE(first.panel());
        ASSERT_TRUE(second.panel());
        EXPECT_TRUE(second.panel()->activeSelf());
        // Its three seconds count from when it showed.
        runSeconds(3.0f - STEP);
        EXPECT_TRUE(second.panel());
        runSeconds(STEP);
        EXPECT_FALSE(second.panel());
    }
}

TEST_F(ToastTest, ABandMovesToWhereItCoversNoButton) {
    // A button across the band's usual place (150 to 250 up), one below it, and one that a
    // panel over the whole screen keeps from the player.
    write("Scenes/Buttons.json", R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "InTheWay", "rect": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                                        "anchoredPosition": [0, 170], "sizeDelta": [300, 80]},
           "components": [{"type": "Image"}, {"type": "Button"}]},
          {"name": "Low", "rect": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                                   "anchoredPosition": [0, 20], "sizeDelta": [300, 60]},
           "components": [{"type": "Image"}, {"type": "Button"}]},
          {"name": "Panel", "active": false, "rect": {"stretch": true},
           "components": [{"type": "Image", "color": [0, 0, 0, 0.7]}]}
        ]}]})");
    engine.scenes().setBuildList({"Empty", "OwnCanvas", "Buttons"});
    // The bottom and top of an object in world units, y counting upwards.
    const auto spanOf = [](const engine::SceneObject& o) {
        const engine::Rect r = o.rectTransform()->worldBounds();
        return std::pair{r.y, r.y + r.height};
    };
    // Strict comparisons, so a band that merely touches a button's edge does not count as covering
    // it.
    const auto crosses = [](std::pair<float, float> a, std::pair<float, float> b) {
        return a.first < b.second && b.first < a.second;
    };

    engine::Scene& scene = load("Buttons");
    const Toast toast(scene, "Welcome back. Enjoy and have fun.", Toast::DURATION_SHORT);
    // The band is measured only after a frame has run with the buttons in the scene.
    runSeconds(STEP);
    const auto band = spanOf(*toast.panel());
    EXPECT_FLOAT_EQ(band.second - band.first, 100.0f);
    for (const char* button : {"InTheWay", "Low"}) {
        EXPECT_FALSE(crosses(band, spanOf(*scene.find(button)))) << button;
    }
    // The nearest free place: between the two buttons there is no room, so above them.
    EXPECT_GE(band.first, spanOf(*scene.find("InTheWay")).second);
    // Low ends at 80 and InTheWay starts at 170, a gap of 90 that cannot hold a band of 100. The
    // next room starts at 250, so the band's lower edge must lie from there to just under 300.
    EXPECT_LT(band.first, 300.0f);

    // Once a panel covers the screen, the buttons below it are out of reach: the band goes back
    // to its usual place.
    scene.findPath("Canvas/Panel")->setActive(true);
    // Only half a second of the toast's three has passed by the end of this step, so the band is
    // still up and has to move while showing.
    runSeconds(STEP);
    EXPECT_FLOAT_EQ(toast.panel()->transform().position().y, 200.0f);
}

TEST_F(ToastTest, StoppedGameTimeKeepsTheToastOnScreen) {
    engine::Scene& scene = load("Empty");
    const Toast toast(scene, "paused", Toast::DURATION_SHORT);
    runSeconds(1.0f);

    engine.time().timeScale = 0.0f;
    // Ten times the toast's whole duration passes in frames, but none of it as game time.
    runSeconds(30.0f);
    EXPECT_TRUE(toast.panel());

    engine.time().timeScale = 1.0f;
    // One second ran before the pause, so two remain: the band must last through 1.75 of them and
    // go on the next step.
    runSeconds(2.0f - STEP);
    EXPECT_TRUE(toast.panel());
    runSeconds(STEP);
    EXPECT_FALSE(toast.panel());
}

TEST_F(ToastTest, CallingClosePanelAgainKeepsTheEarliestTime) {
    engine::Scene& scene = load("Empty");
    Toast toast(scene, "soon", Toast::DURATION_LONG);
    toast.closePanel(1);
    // The constructor's own five seconds, the one second asked for above and this later request
    // all compete; the earliest wins, so a later call cannot prolong a toast.
    toast.closePanel(4);

    runSeconds(1.0f);
    EXPECT_FALSE(toast.panel());
}

TEST_F(ToastTest, CanvasObjectWithoutACanvasIsAClearError) {
    write("Scenes/FakeCanvas.json", R"({"objects": [{"name": "Canvas"}]})");
    engine.scenes().setBuildList({"FakeCanvas"});
    engine::Scene& scene = load("FakeCanvas");

    // The object is found by its name but lacks the Canvas component. The constructor has to throw
    // rather than leave a toast that nothing draws.
    EXPECT_THROW(Toast(scene, "nowhere", Toast::DURATION_SHORT), std::runtime_error);
}

// Toasts drawn with the game's fonts over a white screen: every dark (text) pixel must lie in
// the grey band, whatever the number of lines.
class ToastDrawTest : public ::testing::Test {
protected:
    ToastDrawTest() : backend(engine::makeHeadlessBackend(540, 960, enginetest::FRAME)) {
        CrossSceneClass::reset();
        // Matches the backend's picture width, so the band spans the whole screenshot.
        CrossSceneClass::screenWidtch = 540;
        // The white background leaves the toast's text as the only dark thing in the picture.
        assets.writeScene("White", R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
             "components": [{"type": "Camera", "backgroundColor": [1, 1, 1, 1]}]}]})");
        fx.load("White");
    }
    ~ToastDrawTest() override { CrossSceneClass::reset(); }

    // Runs one frame before rendering, so a toast made just before has been through an update.
    // Each picture gets its own numbered file. If loading fails, a default image is returned,
    // which is why callers should check the size before reading pixels.
    enginetest::PngImage draw() {
        fx.frame();
        backend->renderer().render(fx.scene(), fx.engine().resources());
        const auto file = shots.path() / ("toast" + std::to_string(++count) + ".png");
        EXPECT_TRUE(backend->renderer().screenshot(file.string()));
        auto image = enginetest::PngImage::load(file);
        return image ? *image : enginetest::PngImage{};
    }

    enginetest::TestAssets assets;
    enginetest::EngineFixture fx{assets.path()};
    std::unique_ptr<engine::Backend> backend;
    enginetest::TempDir shots;
    int count = 0;
};

TEST_F(ToastDrawTest, EveryLineOfOneToFiveLinesIsDrawnInsideTheBand) {
    const std::string sentence = "Welcome back, you have just received 250 QX points.";
    const struct {
        const char* what;
        std::string message;
    } cases[] = {
        {"one line", "Welcome back. Enjoy and have fun."},
        {"two wrapped", "Welcome back, you have just received 250 QX points, your daily reward."},
        {"three lines", "First line\nSecond line\nThird line"},
        {"four wrapped", sentence + " " + sentence + " " + sentence},
        {"five lines", "one\ntwo\nthree\nfour\nfive"},
    };
    for (const auto& c : cases) {
        // Loading again clears the previous case's toast; left in place, it would make the new one
        // wait its turn.
        fx.load("White");
        const Toast toast(fx.scene(), c.message, Toast::DURATION_SHORT);
        const enginetest::PngImage image = draw();
        ASSERT_EQ(image.width(), 540) << c.what;
        // Read after draw(), so the bounds belong to the frame in the picture.
        const engine::Rect band = toast.panel()->rectTransform()->worldBounds();
        EXPECT_GE(band.height, 100.0f) << c.what;
        // Screenshot rows count from the top.
        const int top = 960 - static_cast<int>(band.y + band.height);
        const int bottom = 960 - static_cast<int>(band.y);
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const enginetest::Rgba px = image.at(x, y);
                // The band's grey sums to about 383 over the three channels and white to 765, so
                // neither falls below 200. Black text does, while its paler smoothed edges may
                // not.
                if (px.r + px.g + px.b < 200) {
                    (y >= top && y < bottom ? inside : outside) += 1;
                }
            }
        }
        // Guards the next check, which a picture without any text would pass.
        EXPECT_GT(inside, 0) << c.what << ": no text drawn";
        EXPECT_EQ(outside, 0) << c.what << ": text outside the band " << top << ".." << bottom;
    }
}

TEST_F(ToastDrawTest, AOneLineBandKeepsItsHundredUnitsAtTwoHundredUp) {
    const Toast toast(fx.scene(), "Welcome back. Enjoy and have fun.", Toast::DURATION_SHORT);
    // Measured without running a frame, so the constructor alone must give this size and place.
    const engine::Rect band = toast.panel()->rectTransform()->worldBounds();
    EXPECT_FLOAT_EQ(band.height, 100.0f);
    EXPECT_FLOAT_EQ(band.y + band.height * 0.5f, 200.0f);
}

} // namespace
