#include "ui/GameController.h"

#include "ticket/CellStage.h"

#include "platform/assets/Resources.h"
#include "platform/render/SpriteRenderer.h"
#include "support/GameBinary.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

constexpr const char* SAMPLE = R"(,
  {"name": "GameController", "components": [{"type": "GameController"}]})";

TEST(GameController, MakesOneCellAtMinusOneOneWithTheSamplePictures) {
    CellStage stage(SAMPLE);
    EXPECT_TRUE(stage.scene().findWithTag("Amounts").empty());
    stage.frames(30);

    const auto cells = stage.scene().findWithTag("Amounts");
    ASSERT_EQ(cells.size(), 1u);
    engine::SceneObject& cell = *cells.front();
    EXPECT_EQ(cell.transform().position(), (engine::Vec3{-1.0f, 1.0f, 0.0f}));
    EXPECT_EQ(coverOf(cell).getComponent<engine::SpriteRenderer>()->sprite->name, "Sprites/cover1");
    EXPECT_EQ(cell.findChild("Below")->getComponent<engine::SpriteRenderer>()->sprite->name,
              "Sprites/200");

    // It is a working cell.
    stage.hold(0, {-1.0f, 1.0f}, 1);
    EXPECT_EQ(coverTexture(cell).transparentPixels(), 900);
    EXPECT_EQ(cell.getComponent<Amount>()->percentageAppeared, 5.0f); // 900 of 16384
}

TEST(GameController, TheSampleSceneLoadsWithItsCell) {
    CellStage stage;
    stage.linkScene("ScratchSample");
    stage.engine().scenes().loadSceneNow("ScratchSample");
    stage.frames(2);
    EXPECT_EQ(stage.scene().findWithTag("Amounts").size(), 1u);
}

float distance(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Mean colour of a w x h block from (x, y), y from the bottom.
engine::Color mean(const engine::Texture& t, int x, int y, int w, int h) {
    engine::Color sum{0, 0, 0, 0};
    for (int i = x; i < x + w; ++i) {
        for (int j = y; j < y + h; ++j) {
            const engine::Color c = t.getPixel(i, j);
            sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
        }
    }
    const float n = static_cast<float>(w * h);
    return {sum.r / n, sum.g / n, sum.b / n, sum.a / n};
}

// The real binary, headless, on the sample scene: a screenshot before and after scratching the
// cell. Where the finger went, the number picture shows instead of the cover.
TEST(GameController, HeadlessScratchShowsTheNumberThroughTheCover) {
    const enginetest::TempDir run;
    std::ofstream(run.path() / "input.txt") << "frames 3\n"
                                               "screenshot "
                                            << (run.path() / "before.png").string()
                                            << "\n"
                                               "scratch AmountP\n"
                                               "frames 2\n"
                                               "screenshot "
                                            << (run.path() / "after.png").string() << "\nquit\n";
    enginetest::GameRun headless;
    headless.dataDir = run.path() / "data";
    headless.script = run.path() / "input.txt";
    headless.log = run.path() / "log.txt";
    headless.output = run.path() / "output.txt";
    headless.clock.clear();
    headless.scene = "ScratchSample";
    ASSERT_EQ(enginetest::runGame(headless), 0) << run.read("output.txt");

    engine::Resources shots(run.path());
    engine::Resources game(std::filesystem::path(SCRATCH_SOURCE_DIR) / "assets");
    const auto before = shots.texture("before");
    const auto after = shots.texture("after");
    const auto cover = game.texture("Sprites/cover1");
    const auto number = game.texture("Sprites/200");
    ASSERT_TRUE(before && after && cover && number);

    // The cell at world (-1, 1): its 128 px picture about (170, 580) from the bottom.
    // The scratch went over all of it, so it now looks like the number picture, not the cover.
    const engine::Color coverLook = mean(*cover, 0, 0, 128, 128);
    const engine::Color numberLook = mean(*number, 0, 0, 128, 128);
    ASSERT_GT(distance(coverLook, numberLook), 0.2f);
    const engine::Color shownBefore = mean(*before, 170 - 44, 580 - 44, 88, 88);
    const engine::Color shownAfter = mean(*after, 170 - 44, 580 - 44, 88, 88);
    EXPECT_LT(distance(shownBefore, coverLook), distance(shownBefore, numberLook));
    EXPECT_LT(distance(shownAfter, numberLook), distance(shownAfter, coverLook));
}

} // namespace
