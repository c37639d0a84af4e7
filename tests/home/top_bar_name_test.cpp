// A long player name in the home screen's top bar: cut with an ellipsis inside its own box, it
// leaves the coin and the balance exactly as they are drawn without it.

#include "home/HomeFixture.h"
#include "support/PngImage.h"
#include "support/TempDir.h"

#include "platform/assets/Resources.h"
#include "platform/backend/Backend.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class TopBarNameTest : public HomeFixture {
protected:
    enginetest::PngImage draw() {
        backend->renderer().render(scene(), engine.resources());
        const auto file = shots.path() / ("bar" + std::to_string(++count) + ".png");
        EXPECT_TRUE(backend->renderer().screenshot(file.string()));
        auto image = enginetest::PngImage::load(file);
        return image ? *image : enginetest::PngImage{};
    }
    // The object's screen rectangle, rows counted from the top as in a screenshot.
    struct Box {
        int left, top, right, bottom;
    };
    Box box(const std::string& path) {
        const engine::Rect r = object(path).rectTransform()->worldBounds();
        return {static_cast<int>(r.x), 960 - static_cast<int>(r.y + r.height),
                static_cast<int>(r.x + r.width), 960 - static_cast<int>(r.y)};
    }

    std::unique_ptr<engine::Backend> backend = engine::makeHeadlessBackend(540, 960, FRAME);
    enginetest::TempDir shots;
    int count = 0;
};

TEST_F(TopBarNameTest, ATwentyCharacterNameLeavesTheCoinAndBalanceUntouched) {
    const std::string name(20, 'W');
    seedPlayer(name, "2026/12/23", 123456);
    startHome();
    ASSERT_EQ(text("Canvas/TopBar/TextUserName").text, name);
    const enginetest::PngImage withName = draw();
    engine::Text& label = text("Canvas/TopBar/TextUserName");
    // What is drawn is a cut of the name that ends inside the label's box.
    EXPECT_NE(label.shownText(), name);
    EXPECT_EQ(label.shownText().substr(label.shownText().size() - 3), "\u2026");
    const Box nameBox = box("Canvas/TopBar/TextUserName");
    EXPECT_LE(label.glyphs(engine.resources(), nameBox.right - nameBox.left)->width(),
              nameBox.right - nameBox.left);
    EXPECT_LT(nameBox.right, box("Canvas/TopBar/Coin").left);

    label.text.clear();
    const enginetest::PngImage without = draw();
    ASSERT_EQ(withName.width(), 540);
    ASSERT_EQ(without.width(), 540);
    for (const char* path :
         {"Canvas/TopBar/Coin", "Canvas/TopBar/TextPoints", "Canvas/TopBar/PointsCaption"}) {
        const Box b = box(path);
        int differing = 0;
        for (int y = b.top; y < b.bottom; ++y) {
            for (int x = b.left; x < b.right; ++x) {
                differing += withName.at(x, y) == without.at(x, y) ? 0 : 1;
            }
        }
        EXPECT_EQ(differing, 0) << path << " is drawn differently beside the long name";
    }
}

} // namespace
