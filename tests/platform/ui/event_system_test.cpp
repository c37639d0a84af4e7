/*
 * Drives the UI from pointer input to its effect. EventSystem casts a ray at the pointer to find
 * the picture on top, and a press and release on the same button runs its handlers, seen here
 * through the text of the demo scene's label. Input set by a test is acted on when a frame runs.
 * The last two tests build their own scenes to check the order of overlapping hits and the quicker
 * per-frame question whether a point is over the UI.
 */
#include "platform/ui/EventSystem.h"

#include "support/EngineFixture.h"
#include "support/TestAssets.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using enginetest::EngineFixture;
using enginetest::fromTopLeft;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The demo button's centre and a point well away from it, in screen pixels.
const engine::Vec2 BUTTON = fromTopLeft(270, 740);
const engine::Vec2 ELSEWHERE = fromTopLeft(270, 900);

class DemoButtonTest : public ::testing::Test {
protected:
    // Loads the scene and runs one frame, so each test starts from a scene that has already been
    // updated once.
    DemoButtonTest() {
        fx.load("Demo");
        fx.frame();
    }
    std::string label() {
        return fx.scene().findPath("Canvas/Label")->getComponent<engine::Text>()->text;
    }
    engine::Button& button() {
        return *fx.scene().findPath("Canvas/ButtonPress")->getComponent<engine::Button>();
    }
    engine::EventSystem& events() { return *fx.scene().findComponent<engine::EventSystem>(); }

    EngineFixture fx;
};

// The points at 109 and 111 pixels lie on either side of the button's left edge, so a rectangle
// that is off by a few pixels would be noticed.
TEST_F(DemoButtonTest, ARayCastAtTheButtonHitsItsPictureOnly) {
    std::vector<std::string> names;
    for (const auto* o : events().raycastAll(BUTTON)) {
        names.push_back(o->name());
    }
    EXPECT_THAT(names, ElementsAre("ButtonPress")) << "its label is not a ray-cast target";
    EXPECT_THAT(events().raycastAll(ELSEWHERE), IsEmpty());
    EXPECT_THAT(events().raycastAll(fromTopLeft(109, 740)), IsEmpty()) << "just left of its edge";
    EXPECT_THAT(events().raycastAll(fromTopLeft(111, 740)), ::testing::SizeIs(1));
}

TEST_F(DemoButtonTest, PressAndReleaseOverTheButtonCallsItsHandler) {
    EXPECT_EQ(label(), "Press the button");
    fx.tap(BUTTON);
    EXPECT_EQ(label(), "Pressed 1 time");
    fx.tap(BUTTON);
    EXPECT_EQ(label(), "Pressed 2 times");
}

TEST_F(DemoButtonTest, AClickShorterThanAFrameStillCounts) {
    auto& in = fx.engine().input();
    in.setPointer(BUTTON);
    // Down and up both happen before the frame, when the button is already up again. The click
    // counts only if input remembers the changes and not just the latest state.
    in.setButton(0, true);
    in.setButton(0, false);
    fx.frame();
    EXPECT_EQ(label(), "Pressed 1 time");
}

// A click needs both ends on the button. The press is also cleared by a release elsewhere, so it
// cannot pair up with a later release.
TEST_F(DemoButtonTest, AReleaseAwayFromTheButtonDoesNotClick) {
    fx.pointerDown(BUTTON);
    EXPECT_TRUE(button().pressed());
    fx.pointerUp(ELSEWHERE);
    EXPECT_FALSE(button().pressed());
    EXPECT_EQ(label(), "Press the button");

    fx.pointerDown(ELSEWHERE);
    fx.pointerUp(BUTTON);
    EXPECT_EQ(label(), "Press the button") << "a press that began elsewhere is no click either";
}

TEST_F(DemoButtonTest, ANonInteractableButtonNeverClicks) {
    button().interactable = false;
    fx.tap(BUTTON);
    EXPECT_FALSE(button().pressed());
    EXPECT_EQ(label(), "Press the button");

    // Turned off between press and release.
    button().interactable = true;
    fx.pointerDown(BUTTON);
    // The press was accepted, so this shows that interactable is looked at again on release.
    button().interactable = false;
    fx.pointerUp(BUTTON);
    EXPECT_EQ(label(), "Press the button");
    // A click from code is refused too.
    button().click();
    EXPECT_EQ(label(), "Press the button");
}

// Hiding the object takes its picture out of the ray cast, so the release finds no button there.
TEST_F(DemoButtonTest, AButtonWhoseObjectIsHiddenMidPressDoesNotClick) {
    fx.pointerDown(BUTTON);
    fx.scene().findPath("Canvas/ButtonPress")->setActive(false);
    fx.pointerUp(BUTTON);
    EXPECT_EQ(label(), "Press the button");
}

// The first listener reads "Pressed 1 time", so the scene's bound handler has already changed the
// label. The second throws; the error is logged and the third still runs.
TEST_F(DemoButtonTest, ListenersAddedInCodeRunAfterTheBoundHandlers) {
    std::vector<std::string> order;
    button().listeners.push_back([&] { order.push_back("listener saw " + label()); });
    button().listeners.push_back([] { throw std::runtime_error("listener broke"); });
    button().listeners.push_back([&] { order.push_back("last"); });
    fx.tap(BUTTON);
    EXPECT_THAT(order, ElementsAre("listener saw Pressed 1 time", "last"));
    EXPECT_TRUE(fx.log().contains("listener broke"));
}

// Overlaps: later siblings are on top, a higher canvas order is on top of everything else,
// pictures that are not ray-cast targets let the ray through.
TEST(UiRaycastTest, HitsAreListedTopmostFirst) {
    enginetest::TestAssets assets;
    // Upper stands before Lower in the scene, so by position alone it would be underneath. Only
    // its sortingOrder of 5 can put Popup on top.
    assets.writeScene("Stack", R"({"objects": [
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Upper", "components": [{"type": "Canvas", "sortingOrder": 5}], "children": [
            {"name": "Popup", "rect": {"anchoredPosition": [200, 0], "sizeDelta": [100, 100]},
             "components": [{"type": "Image"}]}
        ]},
        {"name": "Lower", "components": [{"type": "Canvas"}], "children": [
            {"name": "Back", "rect": {"sizeDelta": [400, 400]}, "components": [{"type": "Image"}]},
            {"name": "Front", "rect": {"anchoredPosition": [100, 0], "sizeDelta": [200, 200]},
             "components": [{"type": "Image"}]},
            {"name": "Ghost", "rect": {"sizeDelta": [500, 500]},
             "components": [{"type": "Image", "raycastTarget": false}]},
            {"name": "Off", "active": false, "rect": {"sizeDelta": [500, 500]},
             "components": [{"type": "Image"}]}
        ]}
    ]})");
    EngineFixture fx(assets.path());
    fx.load("Stack");
    const auto& events = *fx.scene().findComponent<engine::EventSystem>();
    const auto names = [&](engine::Vec2 p) {
        std::vector<std::string> n;
        for (const auto* o : events.raycastAll(p)) {
            n.push_back(o->name());
        }
        return n;
    };
    // Centre of the screen is (270, 480).
    EXPECT_THAT(names({260, 480}), ElementsAre("Back"));
    // Back covers x 70 to 470, Front 270 to 470 and Popup 420 to 520. So 260 hits Back alone, 390
    // adds Front and 460 all three. Ghost and Off cover these points too but are not listed.
    EXPECT_THAT(names({390, 480}), ElementsAre("Front", "Back"));
    EXPECT_THAT(names({460, 480}), ElementsAre("Popup", "Front", "Back"));
    EXPECT_THAT(names({10, 10}), IsEmpty());
}

// The scratch cells' question: the same answer as a full ray cast, from a picture of the UI taken
// once a frame, so a change shows from the next frame on.
TEST(UiRaycastTest, PointOverUiAgreesWithTheRayCastAndFollowsChangesFrameByFrame) {
    enginetest::TestAssets assets;
    // Masked is centred 150 to the right of Panel and covers x 320 to 520, so it reaches past its
    // parent's edge at 370. Ghost is no ray-cast target, and Shrunk has a scale of zero and so no
    // area to hit.
    assets.writeScene("Stack", R"({"objects": [
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Panel", "rect": {"sizeDelta": [200, 200]}, "components": [{"type": "Image"}],
             "children": [
                {"name": "Masked", "rect": {"anchoredPosition": [150, 0], "sizeDelta": [200, 50]},
                 "components": [{"type": "Image"}]}
             ]},
            {"name": "Ghost", "rect": {"sizeDelta": [500, 500]},
             "components": [{"type": "Image", "raycastTarget": false}]},
            {"name": "Shrunk", "scale": [0, 0], "rect": {"sizeDelta": [500, 500]},
             "components": [{"type": "Image"}]}
        ]}
    ]})");
    EngineFixture fx(assets.path());
    fx.load("Stack");
    // isPointOverUi() answers from the picture taken during a frame, so one has to run before the
    // first question.
    fx.frame();
    const auto& events = *fx.scene().findComponent<engine::EventSystem>();
    // Points on both sides of the edges: 369 and 371 around Panel's right edge, where Masked still
    // covers the second, and y 581 just beyond Panel's edge at 580, where only Ghost and Shrunk
    // would be.
    const engine::Vec2 points[] = {{270, 480}, {369, 480}, {371, 480}, {440, 480},
                                   {270, 581}, {10, 10},   {520, 900}};
    for (const engine::Vec2 p : points) {
        EXPECT_EQ(events.isPointOverUi(p), !events.raycastAll(p).empty()) << p.x << "," << p.y;
    }
    EXPECT_TRUE(events.isPointOverUi({270, 480}));
    EXPECT_TRUE(events.isPointOverUi({440, 480})) << "the child outside its parent";

    fx.scene().find("Panel")->setActive(false);
    EXPECT_TRUE(events.isPointOverUi({270, 480})) << "the frame's picture stands";
    fx.frame();
    EXPECT_FALSE(events.isPointOverUi({270, 480}));
    // Masked was not switched off itself; it disappears along with its inactive parent.
    EXPECT_FALSE(events.isPointOverUi({440, 480}));
}

} // namespace
