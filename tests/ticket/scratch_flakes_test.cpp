/*
 * Scratches cell covers on a test stage with a simulated pointer and reads back the flakes that
 * come off: how many are live, their draw order, colour and lifetime. The component is looked up
 * in the scene after a stroke, because it does not exist before the first one. Two further tests
 * hold the number of flakes to its cap and check that they leave the game's shared random sequence
 * untouched.
 */
#include "ticket/ScratchFlakes.h"

#include "ticket/CellStage.h"

#include "platform/core/Random.h"
#include "platform/render/SpriteRenderer.h"

#include <gtest/gtest.h>

namespace {

constexpr engine::Vec2 CELL{-1.0f, 1.0f};

ScratchFlakes* flakesOf(CellStage& stage) {
    return stage.scene().findComponent<ScratchFlakes>();
}

// Drags Fire1 across the cell's cover, left to right, over `frames` frames.
void swipe(CellStage& stage, int frames) {
    engine::Input& in = stage.input();
    in.setPointer(stage.toScreen({CELL.x - 0.4f, CELL.y}));
    in.setButton(0, true);
    // Each frame runs before the pointer moves on, so the button is held for `frames` frames and
    // the release adds one more: 6 + 1 = 7, the factor in the first test's upper bound.
    for (int i = 1; i <= frames; ++i) {
        stage.frames(1);
        in.setPointer(
            stage.toScreen({CELL.x - 0.4f + 0.8f * static_cast<float>(i) / frames, CELL.y}));
    }
    in.setButton(0, false);
    stage.frames(1);
}

TEST(ScratchFlakes, ClearingCoverThrowsAFewFlakesOfItsColoursAboveTheCells) {
    CellStage stage;
    engine::SceneObject& cell = stage.makeCell(CELL, 1);
    stage.frames(1);
    EXPECT_EQ(flakesOf(stage), nullptr) << "nothing until someone scratches";
    swipe(stage, 6);

    ScratchFlakes* flakes = flakesOf(stage);
    ASSERT_NE(flakes, nullptr);
    EXPECT_GT(flakes->liveCount(), 3) << "all along the stroke, not only where it began";
    EXPECT_LE(flakes->liveCount(), 3 * 7) << "at most a few a frame";
    const int coverOrder = coverOf(cell).getComponent<engine::SpriteRenderer>()->sortingOrder;
    const engine::Texture& picture = *stage.engine().resources().texture("Sprites/cover1");
    for (engine::SceneObject* flake : flakes->gameObject().transform().children()) {
        // Inactive children stay under the component, so they are passed over; their colour and
        // alpha say nothing about flakes in flight.
        if (!flake->activeSelf()) {
            continue;
        }
        const auto* display = flake->getComponent<engine::SpriteRenderer>();
        EXPECT_GT(display->sortingOrder, coverOrder);
        EXPECT_GT(display->color.a, 0.0f);
        // Its colour is one of the cover picture's.
        bool found = false;
        for (int y = 0; y < picture.height() && !found; ++y) {
            for (int x = 0; x < picture.width() && !found; ++x) {
                const engine::Color p = picture.getPixel(x, y);
                // Exact float equality works because a flake must carry a pixel's colour
                // unchanged. Alpha is left out, since it fades.
                found =
                    p.r == display->color.r && p.g == display->color.g && p.b == display->color.b;
            }
        }
        EXPECT_TRUE(found) << flake->name();
    }

    // The cast drops a part frame, and the two extra frames make up for it.
    stage.frames(static_cast<int>(ScratchFlakes::LIFE_SECONDS * 60.0f) + 2);
    EXPECT_EQ(flakes->liveCount(), 0) << "they fade and are gone";
}

TEST(ScratchFlakes, HoldingStillThrowsNoMoreAndTheirNumberIsBounded) {
    CellStage stage;
    stage.makeCell(CELL, 1);
    stage.frames(1);
    stage.hold(0, CELL, 30);
    ASSERT_NE(flakesOf(stage), nullptr);
    EXPECT_LE(flakesOf(stage)->liveCount(), 3) << "only the first square was new cover";

    ScratchFlakes& flakes = *flakesOf(stage);
    // No frame runs between these calls, so no flake can age out and the count has to stop at the
    // cap.
    for (int i = 0; i < 200; ++i) {
        flakes.emit(CELL, engine::Color::white(), 5);
    }
    EXPECT_EQ(flakes.liveCount(), ScratchFlakes::MAX_FLAKES);
    EXPECT_EQ(static_cast<int>(flakes.gameObject().transform().children().size()),
              ScratchFlakes::MAX_FLAKES);
}

// The draw's numbers must not depend on how the player scratched.
TEST(ScratchFlakes, TheyLeaveTheGamesRandomNumbersAlone) {
    CellStage stage;
    stage.makeCell(CELL, 1);
    stage.frames(1);
    engine::Random::seed(42);
    const int expected = engine::Random::range(0, 1000000);
    // Seeding again restarts the sequence; one number taken during the swipe would shift the next
    // draw away from `expected`.
    engine::Random::seed(42);
    swipe(stage, 6);
    ASSERT_NE(flakesOf(stage), nullptr);
    EXPECT_EQ(engine::Random::range(0, 1000000), expected);
}

} // namespace
