// The input field's caret as a player sees it: a bar just after the typed text while the field
// has the typing, blinking half a second on and half off, and none on a field without focus.

#include "platform/ui/InputField.h"

#include "support/EngineFixture.h"
#include "support/HeadlessView.h"
#include "support/PngImage.h"
#include "support/TestAssets.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

namespace {

using enginetest::PngImage;
using enginetest::Rgba;

const Rgba WHITE{255, 255, 255, 255};
// The field's middle row in a screenshot (origin top-left); the field spans x 120 to 420.
constexpr int ROW = 480;
constexpr int HALF_SECOND = 30; // frames at 1/60 s

class InputFieldCaretTest : public ::testing::Test {
protected:
    InputFieldCaretTest() {
        assets.writeScene("Form", R"({"objects": [
            {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                {"name": "Backdrop", "rect": {"stretch": true},
                 "components": [{"type": "Image", "color": [0, 0, 0, 1]}]},
                {"name": "Name", "rect": {"sizeDelta": [300, 60]},
                 "components": [{"type": "Image", "color": [0, 0, 0, 1]},
                                {"type": "InputField"}],
                 "children": [
                    {"name": "Text", "rect": {"stretch": true},
                     "components": [{"type": "Text", "fontSize": 30, "color": [1, 1, 1, 1],
                                     "alignment": "MiddleLeft"}]}
                 ]},
                {"name": "Elsewhere", "rect": {"anchoredPosition": [0, -300],
                                               "sizeDelta": [100, 100]},
                 "components": [{"type": "Image", "color": [0, 0, 0, 1]}]}
            ]}
        ]})");
        fx.load("Form");
        fx.frame();
    }
    // The rightmost white pixel on the field's middle row; -1 when there is none.
    int rightmostLit() {
        const PngImage shot = view.draw(fx);
        int last = -1;
        for (int x = 120; x < 420; ++x) {
            if (enginetest::near(shot.at(x, ROW), WHITE, 40)) {
                last = x;
            }
        }
        return last;
    }
    // Frames until the blink is at the start of an "on" half second (a second at most).
    void toCaretOn() {
        for (int i = 0; i < 2 * HALF_SECOND && !field().caretVisible(); ++i) {
            fx.frame();
        }
        ASSERT_TRUE(field().caretVisible()) << "no caret within a second";
    }
    engine::InputField& field() {
        return *fx.scene().findPath("Canvas/Name")->getComponent<engine::InputField>();
    }

    enginetest::TestAssets assets;
    enginetest::EngineFixture fx{assets.path()};
    enginetest::HeadlessView view;
};

const engine::Vec2 FIELD{270, 480};
const engine::Vec2 ELSEWHERE{270, 180};

TEST_F(InputFieldCaretTest, AnEmptyFieldWithTheTypingShowsTheCaretAtItsStartAndNoneWithout) {
    // The scene's only field has the typing from the start.
    toCaretOn();
    const int caret = rightmostLit();
    EXPECT_GE(caret, 120);
    EXPECT_LE(caret, 130) << "at the left edge, where the first letter will go";
    fx.tap(ELSEWHERE);
    EXPECT_EQ(rightmostLit(), -1) << "nothing is drawn in an empty field without the typing";
}

TEST_F(InputFieldCaretTest, TheCaretFollowsTheEndOfTheTypedText) {
    fx.tap(FIELD);
    fx.type("Ann");
    toCaretOn();
    const int withCaret = rightmostLit();
    fx.tap(ELSEWHERE);
    const int textOnly = rightmostLit();
    ASSERT_GT(textOnly, 130) << "the text is drawn";
    EXPECT_GT(withCaret, textOnly) << "the caret stands after the last letter";
    EXPECT_LE(withCaret, textOnly + 8) << "right after it, not further along";

    fx.tap(FIELD);
    fx.type("Bob");
    toCaretOn();
    EXPECT_GT(rightmostLit(), withCaret + 20) << "three letters more, the caret moved on";
}

TEST_F(InputFieldCaretTest, TheCaretBlinksHalfASecondOnAndHalfOff) {
    fx.tap(FIELD);
    fx.type("Zoe");
    toCaretOn();
    const int on = rightmostLit();
    fx.frames(HALF_SECOND);
    EXPECT_FALSE(field().caretVisible());
    const int off = rightmostLit();
    EXPECT_LT(off, on) << "the bar is gone in the off half";
    fx.frames(HALF_SECOND);
    EXPECT_TRUE(field().caretVisible());
    EXPECT_EQ(rightmostLit(), on) << "and back in the same place";
}

TEST_F(InputFieldCaretTest, AFieldThatLostTheTypingShowsNoCaretAtAnyTime) {
    fx.tap(FIELD);
    fx.type("Ann");
    fx.tap(ELSEWHERE);
    const int textOnly = rightmostLit();
    for (int i = 0; i < 2 * HALF_SECOND; i += 5) {
        fx.frames(5);
        EXPECT_FALSE(field().caretVisible());
        EXPECT_EQ(rightmostLit(), textOnly);
    }
}

} // namespace
