#include "platform/render/Renderer.h"

#include "support/BlankScene.h"
#include "support/EngineFixture.h"
#include "support/HeadlessView.h"
#include "support/PngImage.h"
#include "support/TempDir.h"

#include "platform/assets/Resources.h"
#include "platform/backend/Backend.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using enginetest::EngineFixture;
using enginetest::fromTopLeft;
using enginetest::HeadlessView;
using enginetest::PngImage;
using enginetest::Rgba;

// Demo colours as drawn: the camera's background, the button's green, the marker sprite's
// pale centre and the same pixel tinted green by a press.
const Rgba BACKGROUND{28, 33, 64, 255};
const Rgba BUTTON_GREEN{33, 166, 77, 255};
const Rgba MARKER_PLAIN{250, 220, 200, 255};
const Rgba MARKER_GREEN{25, 198, 40, 255};

::testing::AssertionResult looksLike(const PngImage& image, int x, int y, Rgba expected) {
    const Rgba got = image.at(x, y);
    if (enginetest::near(got, expected, 6)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << got << ", expected " << expected;
}

class DemoRenderTest : public ::testing::Test {
protected:
    DemoRenderTest() {
        fx.load("Demo");
        fx.frame();
    }
    EngineFixture fx;
    HeadlessView view;
};

TEST_F(DemoRenderTest, TheFirstFrameShowsBackgroundButtonAndMarker) {
    const PngImage image = view.draw(fx);
    ASSERT_EQ(image.width(), 540);
    ASSERT_EQ(image.height(), 960);
    EXPECT_TRUE(looksLike(image, 2, 2, BACKGROUND));
    EXPECT_TRUE(looksLike(image, 537, 957, BACKGROUND));
    EXPECT_TRUE(looksLike(image, 125, 740, BUTTON_GREEN)) << "left part of the button";
    EXPECT_TRUE(looksLike(image, 390, 332, MARKER_PLAIN));
    EXPECT_TRUE(looksLike(image, 270, 330, BACKGROUND)) << "between the two sprites";
}

TEST_F(DemoRenderTest, ATapOnTheButtonTurnsTheMarkerGreen) {
    fx.tap(fromTopLeft(270, 740));
    // Off the button, so it is not drawn lit up under the mouse.
    fx.engine().input().setPointer({2.0f, 2.0f});
    fx.frame();
    const PngImage image = view.draw(fx);
    EXPECT_TRUE(looksLike(image, 390, 332, MARKER_GREEN));
    EXPECT_TRUE(looksLike(image, 125, 740, BUTTON_GREEN)) << "the released button is plain again";
    fx.tap(fromTopLeft(270, 740));
    EXPECT_TRUE(looksLike(view.draw(fx), 390, 332, MARKER_PLAIN)) << "a second press undoes it";
}

TEST_F(DemoRenderTest, AHeldButtonIsDrawnDarker) {
    fx.pointerDown(fromTopLeft(270, 740));
    const Rgba pressed{26, 129, 60, 255}; // the green times the pressed tint 0.78
    EXPECT_TRUE(looksLike(view.draw(fx), 125, 740, pressed));
}

TEST_F(DemoRenderTest, AUiObjectScaledToNothingIsNotDrawn) {
    fx.scene().findPath("Canvas/ButtonPress")->transform().localScale = {0, 0, 1};
    EXPECT_TRUE(looksLike(view.draw(fx), 125, 740, BACKGROUND));
}

// A scene's look kept for a cross-fade stays on the renderer's side: no CPU copy, yet drawn
// with any alpha, and its pixels read back when asked for, or clear once its renderer is gone.
TEST_F(DemoRenderTest, ASceneLookIsKeptWithoutACopyAndFadesOverTheNextFrame) {
    std::shared_ptr<engine::Texture> look;
    {
        HeadlessView other;
        look = other.renderer().capture(fx.scene(), fx.engine().resources());
        ASSERT_NE(look, nullptr);
        EXPECT_FALSE(look->holdsPixels());
    }
    EXPECT_EQ(look->getPixel(125, 220), engine::Color::clear()) << "its renderer is gone";

    look = view.renderer().capture(fx.scene(), fx.engine().resources());
    ASSERT_NE(look, nullptr);
    fx.scene().findPath("Canvas/ButtonPress")->transform().localScale = {0, 0, 1};
    view.renderer().setOverlay([&look](engine::Renderer& r) {
        r.drawTexture(look, {0, 0, 540, 960}, {1, 1, 1, 0.5f});
    });
    const PngImage image = view.draw(fx);
    EXPECT_FALSE(look->holdsPixels()) << "drawn faded without a copy of its pixels";
    // Half the button's green over the background where the button is gone.
    const Rgba half{(BUTTON_GREEN.r + BACKGROUND.r) / 2, (BUTTON_GREEN.g + BACKGROUND.g) / 2,
                    (BUTTON_GREEN.b + BACKGROUND.b) / 2, 255};
    EXPECT_TRUE(looksLike(image, 125, 740, half));
    EXPECT_TRUE(looksLike(image, 2, 2, BACKGROUND));
    const engine::Color green = look->getPixel(125, 960 - 1 - 740);
    EXPECT_NEAR(green.g * 255.0f, BUTTON_GREEN.g, 1.0f) << "read back when asked for";
}

TEST_F(DemoRenderTest, AScreenshotThatCannotBeWrittenIsReported) {
    view.draw(fx);
    EXPECT_FALSE(view.renderer().screenshot((view.dir() / "missing" / "x.png").string()));
    EXPECT_TRUE(fx.log().contains("Screenshot failed"));
}

class SpriteRenderTest : public ::testing::Test {
protected:
    SpriteRenderTest() {
        auto& camera = blank.fx.scene().createObject("Main Camera");
        camera.setTag("MainCamera");
        camera.transform().localPosition = {0, 0, -10};
        camera.addComponent<engine::Camera>().backgroundColor = engine::Color::black();
    }
    engine::SpriteRenderer& sprite(const std::string& name, engine::Vec2 at, int order) {
        auto& o = blank.fx.scene().createObject(name);
        o.transform().localPosition = {at.x, at.y, 0};
        auto& s = o.addComponent<engine::SpriteRenderer>();
        s.sprite = engine::Sprite{
            std::make_shared<engine::Texture>(128, 128, engine::Color::white()), name, 100.0f};
        s.sortingOrder = order;
        return s;
    }
    enginetest::BlankScene blank;
    HeadlessView view;
};

TEST_F(SpriteRenderTest, PixelWritesShowOnlyOnceApplied) {
    auto& s = sprite("Canvas", {0, 0}, 0);
    // The 128 px picture sits centred: its bottom-left pixel is at (206, 543) from the top-left.
    EXPECT_TRUE(looksLike(view.draw(blank.fx), 220, 530, {255, 255, 255, 255}));

    const auto& texture = s.sprite->texture;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            texture->setPixel(x, y, {1, 0, 0, 1});
        }
    }
    EXPECT_TRUE(looksLike(view.draw(blank.fx), 220, 530, {255, 255, 255, 255}))
        << "not uploaded before apply()";
    texture->apply();
    const PngImage image = view.draw(blank.fx);
    EXPECT_TRUE(looksLike(image, 220, 530, {255, 0, 0, 255}));
    EXPECT_TRUE(looksLike(image, 207, 542, {255, 0, 0, 255}));
    EXPECT_TRUE(looksLike(image, 240, 530, {255, 255, 255, 255})) << "only the 30 x 30 block";
    EXPECT_TRUE(looksLike(image, 220, 510, {255, 255, 255, 255}));
}

TEST_F(SpriteRenderTest, HigherSortingOrdersAndTintsDrawOnTop) {
    sprite("Red", {0, 0}, 2).color = {1, 0, 0, 1};
    sprite("Blue", {0.5f, 0}, 1).color = {0, 0, 1, 1};
    const PngImage image = view.draw(blank.fx);
    EXPECT_TRUE(looksLike(image, 300, 480, {255, 0, 0, 255})) << "Red is on top though made first";
    EXPECT_TRUE(looksLike(image, 360, 480, {0, 0, 255, 255}));
    EXPECT_TRUE(looksLike(image, 100, 480, {0, 0, 0, 255}));
}

// A tint is worked into the renderer's copy of a picture with pixels of its own: a new tint or
// a pixel write must show on the next frame, not an old tinted copy.
TEST_F(SpriteRenderTest, ATintedPictureFollowsItsTintAndItsPixels) {
    auto& s = sprite("Tinted", {0, 0}, 0);
    s.sprite->texture->setPixel(100, 100, {0.5f, 0.5f, 0.5f, 1}); // no longer one plain colour
    s.sprite->texture->apply();
    s.color = {1, 0, 0, 1};
    EXPECT_TRUE(looksLike(view.draw(blank.fx), 220, 530, {255, 0, 0, 255}));
    s.color = {0, 1, 0, 1};
    EXPECT_TRUE(looksLike(view.draw(blank.fx), 220, 530, {0, 255, 0, 255}));
    s.sprite->texture->setPixel(14, 13, {0, 0, 0, 1});
    s.sprite->texture->apply();
    const PngImage image = view.draw(blank.fx);
    EXPECT_TRUE(looksLike(image, 220, 530, {0, 0, 0, 255}));
    EXPECT_TRUE(looksLike(image, 230, 530, {0, 255, 0, 255}));
    EXPECT_TRUE(looksLike(image, 306, 443, {0, 128, 0, 255})) << "the grey pixel, tinted";
}

// An opaque picture fading out (a scene's last look) over black: its alpha and its tint change
// from frame to frame and each frame shows the current ones.
TEST_F(SpriteRenderTest, AnOpaquePictureFadesAndTintsFrameByFrame) {
    auto& s = sprite("Fading", {0, 0}, 0);
    s.sprite->texture->setPixel(0, 0, {0.5f, 0.5f, 0.5f, 1}); // no longer one plain colour
    s.sprite->texture->apply();
    const struct {
        engine::Color tint;
        Rgba expected;
    } frames[] = {
        {{1, 1, 1, 0.5f}, {128, 128, 128, 255}},
        {{1, 1, 1, 0.25f}, {64, 64, 64, 255}},
        {{1, 0, 0, 0.5f}, {128, 0, 0, 255}},
        {{1, 1, 1, 1}, {255, 255, 255, 255}},
    };
    for (const auto& f : frames) {
        s.color = f.tint;
        EXPECT_TRUE(looksLike(view.draw(blank.fx), 270, 480, f.expected)) << f.tint.a;
    }
}

// A picture opaque inside and see-through at its edges (a rounded button) is copied in pieces:
// the edges must still blend over what is under them and the inside show whole.
TEST_F(SpriteRenderTest, APictureOpaqueInsideStillBlendsAtItsEdges) {
    auto& s = sprite("Framed", {0, 0}, 0);
    s.sprite = engine::Sprite{std::make_shared<engine::Texture>(256, 256, engine::Color::white()),
                              "Framed", 100.0f};
    auto& picture = *s.sprite->texture;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            if (x < 8 || y < 8 || x >= 248 || y >= 248) {
                picture.setPixel(x, y, {1, 1, 1, 0});
            }
        }
    }
    picture.setPixel(4, 128, {1, 1, 1, 0.5f});
    picture.setPixel(100, 100, {1, 0, 0, 1});
    picture.apply();
    // 256 px centred: left edge at 142, top row at 352.
    const PngImage image = view.draw(blank.fx);
    EXPECT_TRUE(looksLike(image, 144, 480, {0, 0, 0, 255})) << "the clear frame";
    EXPECT_TRUE(looksLike(image, 146, 479, {128, 128, 128, 255})) << "the half-clear pixel";
    EXPECT_TRUE(looksLike(image, 151, 480, {255, 255, 255, 255})) << "just inside the frame";
    EXPECT_TRUE(looksLike(image, 242, 507, {255, 0, 0, 255})) << "a pixel of the inside";
    EXPECT_TRUE(looksLike(image, 270, 480, {255, 255, 255, 255}));
}

// A picture drawn stretched is drawn from a copy at its size: a pixel write must reach it, and
// a new size must not show the old one.
TEST_F(SpriteRenderTest, AStretchedPictureFollowsItsPixelsAndItsSize) {
    auto& s = sprite("Stretched", {0, 0}, 0);
    s.sprite->texture->setPixel(127, 127, {0, 0, 1, 1}); // no longer one plain colour
    s.sprite->texture->apply();
    s.gameObject().transform().localScale = {2, 2, 1};
    // 256 px centred: left edge at 142, bottom row at 607 from the top.
    EXPECT_TRUE(looksLike(view.draw(blank.fx), 150, 600, {255, 255, 255, 255}));
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            s.sprite->texture->setPixel(x, y, {1, 0, 0, 1});
        }
    }
    s.sprite->texture->apply();
    PngImage image = view.draw(blank.fx);
    EXPECT_TRUE(looksLike(image, 150, 600, {255, 0, 0, 255}));
    EXPECT_TRUE(looksLike(image, 160, 590, {255, 0, 0, 255})) << "ten pixels drawn twenty wide";
    EXPECT_TRUE(looksLike(image, 165, 585, {255, 255, 255, 255}));
    EXPECT_TRUE(looksLike(image, 396, 353, {0, 0, 255, 255})) << "the blue corner, stretched";
    s.gameObject().transform().localScale = {3, 3, 1};
    image = view.draw(blank.fx);
    // 384 px centred: left edge at 78, bottom row at 671.
    EXPECT_TRUE(looksLike(image, 100, 650, {255, 0, 0, 255}));
    EXPECT_TRUE(looksLike(image, 120, 630, {255, 255, 255, 255}));
}

// Plain half-transparent pictures and fills blend over what is under them, whatever their
// colour and size from one frame to the next.
TEST_F(SpriteRenderTest, HalfTransparentPlainPicturesBlendOverWhatIsUnder) {
    sprite("White", {0, 0}, 0);
    auto& veil = sprite("Veil", {0, 0}, 1);
    veil.color = {0, 0, 0, 0.5f};
    EXPECT_TRUE(looksLike(view.draw(blank.fx), 270, 480, {128, 128, 128, 255}));
    veil.color = {1, 0, 0, 0.5f};
    veil.gameObject().transform().localScale = {2, 2, 1};
    const PngImage image = view.draw(blank.fx);
    EXPECT_TRUE(looksLike(image, 270, 480, {255, 128, 128, 255}));
    EXPECT_TRUE(looksLike(image, 150, 480, {128, 0, 0, 255})) << "over the black background";
    EXPECT_TRUE(looksLike(image, 100, 480, {0, 0, 0, 255})) << "outside the veil";
}

// Pictures from files are drawn from the renderer's copy; their own goes once uploaded. A
// half-transparent picture is blended, an opaque one is not, so both must still look right.
TEST_F(SpriteRenderTest, APictureFromAFileKeepsNoCopyOnceDrawnAndStillShows) {
    auto& s = sprite("Marker", {0, 0}, 0);
    s.sprite = blank.fx.engine().resources().sprite("Sprites/200");
    ASSERT_TRUE(s.sprite);
    const PngImage image = view.draw(blank.fx);
    EXPECT_FALSE(s.sprite->texture->holdsPixels());
    EXPECT_TRUE(looksLike(image, 270, 482, MARKER_PLAIN)) << "the pale centre, as in the demo";

    auto& painted = sprite("Painted", {1.5f, 0}, 1);
    painted.sprite->texture->setPixel(0, 0, {0, 0, 0, 0});
    painted.sprite->texture->apply();
    view.draw(blank.fx);
    EXPECT_TRUE(painted.sprite->texture->holdsPixels()) << "a picture painted on keeps its pixels";
}

// Hidden objects' pictures are uploaded ahead, a given number at a time, each once.
TEST_F(SpriteRenderTest, PrepareUploadsPicturesNotYetDrawnAFewAtATime) {
    for (const char* name : {"A", "B", "C"}) {
        auto& s = sprite(name, {0, 0}, 0);
        s.gameObject().setActive(false);
    }
    sprite("Shown", {0, 0}, 0);
    view.draw(blank.fx);
    EXPECT_EQ(view.renderer().prepare(blank.fx.scene(), 2), 2);
    EXPECT_EQ(view.renderer().prepare(blank.fx.scene(), 2), 1);
    EXPECT_EQ(view.renderer().prepare(blank.fx.scene(), 2), 0);
}

// A wide picture is sent in bands of rows: every row must land where it belongs.
TEST_F(SpriteRenderTest, AWidePictureArrivesRowForRow) {
    constexpr int W = 300;
    constexpr int H = 200;
    std::vector<std::uint8_t> rgba;
    for (int row = 0; row < H; ++row) {
        for (int x = 0; x < W; ++x) {
            const auto v = static_cast<std::uint8_t>(row);
            rgba.insert(rgba.end(), {v, static_cast<std::uint8_t>(255 - v), 40, 255});
        }
    }
    auto& s = sprite("Rows", {0, 0}, 0);
    s.sprite =
        engine::Sprite{std::make_shared<engine::Texture>(W, H, std::move(rgba)), "Rows", 100.0f};
    // 300 x 200 centred: its top row is at 380 from the top.
    const PngImage image = view.draw(blank.fx);
    for (int row : {0, 1, 53, 54, 55, 108, 150, 199}) {
        EXPECT_EQ(image.at(270, 380 + row), (Rgba{row, 255 - row, 40, 255})) << "row " << row;
    }
}

// What a frame holds to be drawn: each picture it drew once, not those only made ready.
TEST_F(SpriteRenderTest, TheFrameTellsThePicturesItDrewEachOnce) {
    auto& hidden = sprite("Hidden", {0, 0}, 0);
    hidden.gameObject().setActive(false);
    auto& shown = sprite("Shown", {0, 0}, 0);
    sprite("Twice", {1, 0}, 1).sprite = shown.sprite;
    view.draw(blank.fx);
    view.renderer().prepare(blank.fx.scene(), 5);
    const auto drawn = view.renderer().picturesDrawnLastFrame();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn.front(), shown.sprite->texture);
}

} // namespace
