// The home screen's drifting confetti: pieces fall at their own pace and wrap round, stop with
// game time, and never take a tap.

#include "ui/ConfettiDrift.h"

#include "home/HomeFixture.h"

#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class ConfettiDriftTest : public HomeFixture {
protected:
    // Snapshots are compared index by index, so this relies on the layer keeping its children in
    // the same order between two calls.
    std::vector<engine::Vec2> positions() {
        std::vector<engine::Vec2> at;
        for (engine::SceneObject* piece : object("Canvas/ConfettiLayer").transform().children()) {
            at.push_back(piece->rectTransform()->anchoredPosition);
        }
        return at;
    }
};

TEST_F(ConfettiDriftTest, PiecesDriftDownAndStopWithGameTime) {
    seedPlayer("Ann", "2026/12/23", 100);
    startHome();
    const std::vector<engine::Vec2> before = positions();
    ASSERT_EQ(before.size(), static_cast<std::size_t>(ConfettiDrift::PIECES));
    runSeconds(0.5f);
    const std::vector<engine::Vec2> later = positions();
    int fell = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        // 11 to 24 px in half a second, unless the piece wrapped round to the top.
        const float drop = before[i].y - later[i].y;
        // The bounds allow 2 px beyond the expected 11 to 24. A piece that wrapped has moved up,
        // so its drop is negative and it is not counted; the check below tolerates two such
        // pieces.
        fell += (drop >= 9.0f && drop <= 26.0f) ? 1 : 0;
    }
    EXPECT_GE(fell, ConfettiDrift::PIECES - 2);

    engine.time().timeScale = 0.0f;
    runSeconds(0.5f);
    EXPECT_EQ(positions(), later) << "a paused game stands still";
}

TEST_F(ConfettiDriftTest, APieceWrapsRoundAndSwaysWithinItsLane) {
    seedPlayer("Ann", "2026/12/23", 100);
    startHome();
    auto* drift = object("Canvas/ConfettiLayer").getComponent<ConfettiDrift>();
    ASSERT_NE(drift, nullptr);
    for (int i = 0; i < ConfettiDrift::PIECES; ++i) {
        float lowest = 1e9f;
        float highest = -1e9f;
        float left = 1e9f;
        float right = -1e9f;
        // Samples 120 seconds in steps of 0.05, asking for each place directly by time, so no
        // frame has to run. The range must be long enough for even the slowest piece to pass both
        // the bottom and the top.
        for (double t = 0.0; t < 120.0; t += 0.05) {
            const ConfettiDrift::Place p = drift->placeOf(i, t, 540.0f, 960.0f);
            lowest = std::min(lowest, p.y);
            highest = std::max(highest, p.y);
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            EXPECT_GE(p.width, 2.0f);
        }
        EXPECT_LT(lowest, 0.0f) << "leaves at the bottom";
        EXPECT_GT(highest, 940.0f) << "comes back at the top";
        // The sway may carry a piece at most 30 px past either side of the 540 px width.
        EXPECT_GT(left, -30.0f);
        EXPECT_LT(right, 570.0f);
    }
}

TEST_F(ConfettiDriftTest, ABurstFallsThroughOnceShownOnlyInsideItsRectangleAndIsGone) {
    // The win panel's confetti, on a layer of its own made like the home screen's.
    seedPlayer("Ann", "2026/12/23", 100);
    startHome();
    engine::SceneObject& layer = scene().createObject("Burst", &object("Canvas"));
    auto& rect = layer.addComponent<engine::RectTransform>();
    rect.sizeDelta = {500.0f, 420.0f};
    // The flag is set before the next frame runs, and the pieces are counted only after that
    // frame.
    layer.addComponent<ConfettiDrift>().once = true;
    runFrames(1);
    ASSERT_EQ(layer.transform().children().size(), static_cast<std::size_t>(ConfettiDrift::PIECES));
    int seenInside = 0;
    // At 60 frames a second this is eight seconds. Once the pieces are gone the inner loop has
    // nothing to visit, and the remaining frames pass without checks.
    for (int frame = 0; frame < 60 * 8; ++frame) {
        runFrames(1);
        for (engine::SceneObject* piece : layer.transform().children()) {
            const auto* image = piece->getComponent<engine::Image>();
            const engine::RectTransform* r = piece->rectTransform();
            // A piece outside the rectangle is expected to have its image switched off, so only
            // enabled ones are held to the top edge, 420 plus half a unit of tolerance.
            if (image->enabled) {
                ++seenInside;
                EXPECT_LE(r->anchoredPosition.y + r->sizeDelta.y, 420.5f) << "above the top edge";
            }
        }
    }
    // Without this count the edge check would also pass if no piece were ever shown.
    EXPECT_GT(seenInside, 0);
    EXPECT_TRUE(layer.transform().children().empty()) << "the burst never ended";
}

TEST_F(ConfettiDriftTest, ATapThroughTheConfettiReachesTheButton) {
    seedPlayer("Ann", "2026/12/23", 100);
    startHome();
    runSeconds(3.5f);
    for (engine::SceneObject* piece : object("Canvas/ConfettiLayer").transform().children()) {
        EXPECT_FALSE(piece->getComponent<engine::Image>()->raycastTarget);
    }
    tap("Canvas/ButtonInfo");
    EXPECT_TRUE(object("Canvas/PanelInfo").activeSelf());
}

} // namespace
