// A scrolling list under the finger: a drag moves the content with it, kept within the content's
// height, and a press that became a drag clicks nothing, however it ends.

#include "platform/ui/ScrollRect.h"

#include "support/EngineFixture.h"
#include "support/TestAssets.h"

#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using enginetest::EngineFixture;

// The scene text below repeats the row height and view height as plain numbers, so a change here
// must be made there too. With these values the content is 1000 high and can scroll by 700.
constexpr int ROWS = 10;
constexpr float ROW_HEIGHT = 100.0f;
constexpr float VIEW_HEIGHT = 300.0f;
// How far the content can scroll: its height beyond the viewport's.
constexpr float MAX_OFFSET = ROWS * ROW_HEIGHT - VIEW_HEIGHT;

// A 300 x 300 list in the middle of the screen (its top at y 630, screen pixels from the
// bottom), ten 100-high rows that are buttons.
std::string listScene() {
    // The comma goes before each row but the first, as JSON allows none after the last. The names
    // Row0 to Row9 are the ones the fixture looks up.
    std::string rows;
    for (int i = 0; i < ROWS; ++i) {
        rows += std::string(i == 0 ? "" : ",") + R"({"name": "Row)" + std::to_string(i) +
                R"(", "rect": {"sizeDelta": [0, 100]},
                    "components": [{"type": "Image"}, {"type": "Button"}]})";
    }
    // Content is anchored and pivoted at its top edge, so its y offset is 0 at rest and grows as
    // the list moves up. Its own height is written as 0; the rows inside it are what make it tall.
    return R"({"objects": [
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "List", "rect": {"sizeDelta": [300, 300]},
             "components": [{"type": "Image"}, {"type": "ScrollRect"}], "children": [
                {"name": "Viewport", "rect": {"stretch": true},
                 "components": [{"type": "Image", "color": [1, 1, 1, 0]}, {"type": "RectMask2D"}],
                 "children": [
                    {"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1],
                                                 "pivot": [0.5, 1], "sizeDelta": [0, 0]},
                     "components": [{"type": "VerticalLayoutGroup", "spacing": 0,
                                     "padding": [0, 0, 0, 0]}],
                     "children": [)" +
           rows + R"(]}
                 ]}
             ]}
        ]}
    ]})";
}

class ScrollDragTest : public ::testing::Test {
protected:
    ScrollDragTest() {
        assets.writeScene("List", listScene());
        fx.load("List");
        fx.frame();
        // Buttons exist only once the scene is loaded, so the listeners are added here. Each
        // captures its own row number by value, and the clicks are recorded in order.
        for (int i = 0; i < ROWS; ++i) {
            const std::string name = "Canvas/List/Viewport/Content/Row" + std::to_string(i);
            fx.scene().findPath(name)->getComponent<engine::Button>()->listeners.push_back(
                [this, i] { clicked.push_back(i); });
        }
    }

    engine::ScrollRect& list() {
        return *fx.scene().findPath("Canvas/List")->getComponent<engine::ScrollRect>();
    }
    // One unit of offset matches one screen pixel of finger movement in this scene, so the tests
    // compare the two directly.
    float offset() {
        return fx.scene()
            .findPath("Canvas/List/Viewport/Content")
            ->rectTransform()
            ->anchoredPosition.y;
    }
    // The finger, held, moved to a point; one frame.
    void moveTo(engine::Vec2 screen) {
        fx.engine().input().setPointer(screen);
        fx.frame();
    }

    enginetest::TestAssets assets;
    EngineFixture fx{assets.path()};
    std::vector<int> clicked;
};

// Row 1 of the list at rest spans y 430 to 530.
const engine::Vec2 ON_ROW_1{270, 480};

// Offsets follow the height above the press at y 480: 510 gives 30, 560 gives 80 and 540 gives 60.
TEST_F(ScrollDragTest, TheContentFollowsTheFingerOnceTheDragHasBegun) {
    fx.pointerDown(ON_ROW_1);
    moveTo({270, 510}); // past the drag threshold in one move: all of it counts
    EXPECT_FLOAT_EQ(offset(), 30.0f);
    moveTo({270, 560});
    EXPECT_FLOAT_EQ(offset(), 80.0f);
    moveTo({270, 540});
    EXPECT_FLOAT_EQ(offset(), 60.0f) << "back down with the finger";
    moveTo({300, 540});
    EXPECT_FLOAT_EQ(offset(), 60.0f) << "a sideways move does not scroll";
    fx.pointerUp({300, 540});
    // The normalised position runs from 1 at the top to 0 at the bottom, so an offset of 60 out of
    // 700 gives about 0.914.
    EXPECT_FLOAT_EQ(list().verticalNormalizedPosition(), 1.0f - 60.0f / MAX_OFFSET);
    moveTo({270, 700});
    EXPECT_FLOAT_EQ(offset(), 60.0f) << "a pointer not held scrolls nothing";
}

TEST_F(ScrollDragTest, ADragStopsAtEitherEndOfTheContent) {
    fx.pointerDown(ON_ROW_1);
    moveTo({270, 400});
    EXPECT_FLOAT_EQ(offset(), 0.0f) << "the top of the content stays at the top of the view";
    // The finger goes far beyond the 700 available, ending at y 1860, which is 1380 above the
    // press, so only the clamp can stop the content at its end.
    for (float y = 420; y <= 480 + 2 * MAX_OFFSET; y += 40) {
        moveTo({270, y});
    }
    EXPECT_FLOAT_EQ(offset(), MAX_OFFSET);
    EXPECT_FLOAT_EQ(list().verticalNormalizedPosition(), 0.0f);
    fx.pointerUp({270, 900});
}

// The finger goes 40 up and returns to the exact press point, leaving the offset at 0. Neither
// position nor offset reveals the drag by then, so it has to be remembered until the release.
TEST_F(ScrollDragTest, ADragIsNotAClickEvenWhenItEndsWhereItBegan) {
    fx.pointerDown(ON_ROW_1);
    moveTo({270, 520});
    moveTo(ON_ROW_1);
    EXPECT_FLOAT_EQ(offset(), 0.0f);
    fx.pointerUp(ON_ROW_1);
    // One more frame gives a late click the chance to show up before the check.
    fx.frame();
    // The message is evaluated only when the check fails, that is when the list has an element, so
    // front() is never called on an empty one.
    EXPECT_TRUE(clicked.empty()) << "row " << clicked.front() << " was clicked";
    EXPECT_FALSE(fx.scene()
                     .findPath("Canvas/List/Viewport/Content/Row1")
                     ->getComponent<engine::Button>()
                     ->pressed());
}

// The farthest point is 5 across and 5 up from the press, about 7 pixels away. That is too little
// to start a drag, so the release counts as a click on row 1.
TEST_F(ScrollDragTest, AFingerThatWobblesWithinTheThresholdStillClicks) {
    fx.pointerDown(ON_ROW_1);
    moveTo({275, 485});
    moveTo({265, 476});
    fx.pointerUp({268, 482});
    EXPECT_FLOAT_EQ(offset(), 0.0f);
    EXPECT_EQ(clicked, std::vector<int>{1});
}

// Row 2 spans y 330 to 430 at rest; moved up by 100 it covers 430 to 530 and so the tapped point.
// The single entry also shows that releasing the drag clicked nothing.
TEST_F(ScrollDragTest, AfterADragTheNextTapClicksTheRowNowUnderTheFinger) {
    fx.pointerDown(ON_ROW_1);
    moveTo({270, 580});
    fx.pointerUp({270, 580});
    ASSERT_FLOAT_EQ(offset(), 100.0f);
    fx.tap(ON_ROW_1);
    EXPECT_EQ(clicked, std::vector<int>{2}) << "the list moved up by one row";
}

} // namespace
