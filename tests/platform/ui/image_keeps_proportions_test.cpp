// A UI picture that keeps its aspect is drawn as large as fits its rectangle, centred, and the
// rest of the rectangle shows what is under it; one that does not fills the whole rectangle.

#include "platform/ui/Image.h"

#include "support/EngineFixture.h"
#include "support/HeadlessView.h"
#include "support/PngImage.h"
#include "support/TestAssets.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <tuple>
#include <utility>

namespace {

using enginetest::PngImage;
using enginetest::Rgba;

const Rgba BLACK{0, 0, 0, 255};
const Rgba WHITE{255, 255, 255, 255};

// A 300 x 300 picture box in the middle of the screen (x 120 to 420, y 330 to 630 from the top
// of a screenshot) over a black backdrop.
class ImageAspectTest : public ::testing::Test {
protected:
    ImageAspectTest() {
        assets.writeScene("Picture", R"({"objects": [
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                {"name": "Backdrop", "rect": {"stretch": true},
                 "components": [{"type": "Image", "color": [0, 0, 0, 1]}]},
                {"name": "Picture", "rect": {"sizeDelta": [300, 300]},
                 "components": [{"type": "Image"}]}
            ]}
        ]})");
        fx.load("Picture");
        fx.frame();
    }
    // Shows a white picture of the given size in the box and draws the frame.
    PngImage show(int width, int height, bool preserveAspect) {
        auto& image = *fx.scene().findPath("Canvas/Picture")->getComponent<engine::Image>();
        image.sprite =
            engine::Sprite{std::make_shared<engine::Texture>(width, height, engine::Color::white()),
                           "white", 100.0f};
        image.preserveAspect = preserveAspect;
        fx.frame();
        return view.draw(fx);
    }
    // The first and last white pixel along a row (a fixed y) or a column (a fixed x).
    static std::pair<int, int> litSpan(const PngImage& shot, bool alongRow, int fixed) {
        int first = -1;
        int last = -1;
        const int length = alongRow ? shot.width() : shot.height();
        for (int i = 0; i < length; ++i) {
            if (enginetest::near(alongRow ? shot.at(i, fixed) : shot.at(fixed, i), WHITE, 8)) {
                first = first < 0 ? i : first;
                last = i;
            }
        }
        return {first, last};
    }
    static std::pair<int, int> litRow(const PngImage& shot, int y) {
        return litSpan(shot, true, y);
    }
    static std::pair<int, int> litColumn(const PngImage& shot, int x) {
        return litSpan(shot, false, x);
    }

    enginetest::TestAssets assets;
    enginetest::EngineFixture fx{assets.path()};
    enginetest::HeadlessView view;
};

// Within a pixel of the expected edge, for the rounding of a scaled picture's border.
::testing::AssertionResult spans(std::pair<int, int> got, int first, int last) {
    if (std::abs(got.first - first) <= 1 && std::abs(got.second - last) <= 1) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "lit from " << got.first << " to " << got.second
                                         << ", expected " << first << " to " << last;
}

TEST_F(ImageAspectTest, AWidePictureIsLetterboxedAcrossTheBoxWidth) {
    const PngImage shot = show(200, 100, true);
    EXPECT_TRUE(spans(litRow(shot, 480), 120, 419));
    EXPECT_TRUE(spans(litColumn(shot, 270), 405, 554)) << "300 wide, so 150 high, centred";
    EXPECT_TRUE(enginetest::near(shot.at(270, 360), BLACK, 8)) << "above the picture";
}

TEST_F(ImageAspectTest, ATallPictureIsPillarboxedDownTheBoxHeight) {
    const PngImage shot = show(50, 100, true);
    EXPECT_TRUE(spans(litColumn(shot, 270), 330, 629));
    EXPECT_TRUE(spans(litRow(shot, 480), 195, 344)) << "300 high, so 150 wide, centred";
    EXPECT_TRUE(enginetest::near(shot.at(150, 480), BLACK, 8)) << "left of the picture";
}

TEST_F(ImageAspectTest, APictureOfTheBoxShapeOrOneFreeToStretchFillsTheBox) {
    for (const auto& [width, height, keep] :
         {std::tuple{64, 64, true}, std::tuple{200, 100, false}, std::tuple{50, 100, false}}) {
        SCOPED_TRACE(::testing::Message() << width << "x" << height << (keep ? " kept" : ""));
        const PngImage shot = show(width, height, keep);
        EXPECT_TRUE(spans(litRow(shot, 480), 120, 419));
        EXPECT_TRUE(spans(litColumn(shot, 270), 330, 629));
    }
}

} // namespace
