/*
 * Covers the input script language and the driver that plays it. parseInputScript() turns the text
 * into commands that remember their line, and the driver works through them: beforeFrame() sets up
 * the input for one frame, the engine runs that frame, and this repeats until beforeFrame()
 * returns false. Results are read from the scene, from the input state or from the driver's list
 * of problems. Points in a script count y from the top, while the input and the rectangles count
 * it from the bottom of a 540 by 960 screen.
 */
#include "platform/engine/InputScript.h"

#include "support/EngineFixture.h"
#include "support/TestAssets.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::InputCommand;
using enginetest::EngineFixture;
using K = engine::InputCommand::Kind;
using ::testing::HasSubstr;

TEST(InputScriptParseTest, ReadsEveryCommandOfTheLanguage) {
    const auto commands = engine::parseInputScript("# a comment\n"
                                                   "\n"
                                                   "wait 1.5\n"
                                                   "frames 10\n"
                                                   "tap ButtonPress \t\n"
                                                   "tap Canvas/Panel/Close\n"
                                                   "tap 270 740\n"
                                                   "rightclick Cell\n"
                                                   "rightclick 10 20\n"
                                                   "drag 10 20 30 40 0.5\n"
                                                   "scratch Amount*\n"
                                                   "type Bob Smith \n"
                                                   "key backspace\r\n"
                                                   "  screenshot /tmp/shot one.png\n"
                                                   "quit");
    // Has to stop the test on a mismatch, because the loop below uses the same index for the table
    // of 13 rows.
    ASSERT_EQ(commands.size(), 13u);
    struct Expected {
        K kind;
        int line;
        const char* target;
    };
    // The same word gives two kinds: two numbers after tap or rightclick make it a point, anything
    // else a name.
    const Expected expected[] = {
        {K::Wait, 3, ""},
        {K::Frames, 4, ""},
        {K::Tap, 5, "ButtonPress"},
        {K::Tap, 6, "Canvas/Panel/Close"},
        {K::TapPoint, 7, ""},
        {K::RightTap, 8, "Cell"},
        {K::RightTapPoint, 9, ""},
        {K::Drag, 10, ""},
        {K::Scratch, 11, "Amount*"},
        {K::Type, 12, "Bob Smith "}, // typed text keeps its blanks, names lose them
        {K::Key, 13, "backspace"},
        {K::Screenshot, 14, "/tmp/shot one.png"},
        {K::Quit, 15, ""},
    };
    for (std::size_t i = 0; i < commands.size(); ++i) {
        EXPECT_EQ(commands[i].kind, expected[i].kind) << i;
        EXPECT_EQ(commands[i].line, expected[i].line) << i;
        EXPECT_EQ(commands[i].target, expected[i].target) << i;
    }
    // Which fields count depends on the kind: a wait and a drag use seconds, frames uses count, a
    // tapped point uses from, and a drag uses both from and to.
    EXPECT_FLOAT_EQ(commands[0].seconds, 1.5f);
    EXPECT_EQ(commands[1].count, 10);
    // Still as written, with y from the top; the parser does not convert it to the screen's
    // direction.
    EXPECT_EQ(commands[4].from, (engine::Vec2{270, 740}));
    EXPECT_EQ(commands[7].from, (engine::Vec2{10, 20}));
    EXPECT_EQ(commands[7].to, (engine::Vec2{30, 40}));
    EXPECT_FLOAT_EQ(commands[7].seconds, 0.5f);
}

TEST(InputScriptParseTest, BadLinesAreErrorsNamingTheirLine) {
    struct Case {
        const char* script;
        const char* fragment;
    };
    const Case cases[] = {
        {"fly away", "line 1"},
        {"wait 1\n\nwait soon", "line 3"},
        {"wait", "line 1"},
        {"wait 1 2", "line 1"},
        {"wait -1", "line 1"},
        {"frames -3", "line 1"},
        {"frames 2.5", "line 1"},
        {"frames 99999999999", "line 1"},
        {"wait 1e12", "line 1"},
        {"frames 216001", "line 1"},
        {"frames ten", "line 1"},
        {"tap", "line 1"},
        {"drag 1 2 3 4", "line 1"},
        {"drag 1 2 3 x 1", "line 1"},
        {"key spacebar", "line 1"},
        {"key hyper+tab", "line 1"},
        {"key tab soon", "line 1"},
        {"key space -1", "line 1"},
        {"hold", "line 1"},
        {"release f11 2", "line 1"},
        {"quit now", "line 1"},
        {"type", "line 1"},
        {"screenshot", "line 1"},
        {"# fine\nTAP Button", "line 2"},
        {"touch down 1 20", "line 1"},
        {"touch press 1 20 30", "line 1"},
        {"touch down one 20 30", "line 1"},
        {"touch down 1 20 30 40", "line 1"},
    };
    for (const Case& c : cases) {
        try {
            (void)engine::parseInputScript(c.script);
            // Records the failure without leaving the test, so the remaining rows are still tried.
            ADD_FAILURE() << "accepted '" << c.script << "'";
        } catch (const engine::InputScriptError& e) {
            EXPECT_THAT(e.what(), HasSubstr(std::string("input script ") + c.fragment)) << c.script;
        }
    }
}

// Runs a script against the engine the way the binary does, one frame per step.
int play(EngineFixture& fx, engine::InputScriptDriver& driver, int maxFrames = 1000) {
    // The number of frames that ran, which the timing tests compare. maxFrames bounds the loop in
    // case the driver never reports its end.
    int frames = 0;
    // The driver goes first because the frame consumes what it sets. The limit is tested before
    // it, so no command is taken up for a frame that will not run. With null as the second
    // argument, a screenshot command becomes a problem.
    while (frames < maxFrames && driver.beforeFrame(fx.engine(), nullptr)) {
        fx.frame();
        ++frames;
    }
    return frames;
}

class InputScriptDriverTest : public ::testing::Test {
protected:
    // Each test gets a newly loaded demo scene, where the label still reads "Press the button".
    InputScriptDriverTest() { fx.load("Demo"); }
    // Looks the label up again on each call, which matters where a test loads the scene anew and
    // the old objects are gone. A scene without Canvas/Label would make it dereference null.
    std::string label() {
        return fx.scene().findPath("Canvas/Label")->getComponent<engine::Text>()->text;
    }
    EngineFixture fx;
};

TEST_F(InputScriptDriverTest, TappingAButtonByNameCallsItsHandler) {
    engine::InputScriptDriver driver(engine::parseInputScript("frames 1\ntap ButtonPress\n"),
                                     enginetest::FRAME);
    play(fx, driver);
    EXPECT_EQ(label(), "Pressed 1 time");
    // A name that could not be resolved would be reported here.
    EXPECT_TRUE(driver.problems().empty());
}

TEST_F(InputScriptDriverTest, TappingAPointCountsFromTheTopLeft) {
    // From the bottom, the first point is at y 220, inside the button's 178 to 262, and the second
    // at y 860, far above it. With the tap by path that makes two presses out of three taps.
    engine::InputScriptDriver driver(
        engine::parseInputScript("tap 270 740\ntap 270 100\ntap Canvas/ButtonPress\n"),
        enginetest::FRAME);
    play(fx, driver);
    EXPECT_EQ(label(), "Pressed 2 times") << "the button and its path; not the point near the top";
}

TEST_F(InputScriptDriverTest, WaitAndFramesLetTheRightNumberOfFramesPass) {
    engine::InputScriptDriver driver(engine::parseInputScript("wait 0.5\nframes 3\n"),
                                     enginetest::FRAME);
    // 0.5 s at 60 frames a second is 30 frames, plus 3; reaching the end costs no frame of its
    // own.
    EXPECT_EQ(play(fx, driver), 33);
}

TEST_F(InputScriptDriverTest, QuitEndsTheScriptAtOnce) {
    engine::InputScriptDriver driver(engine::parseInputScript("frames 2\nquit\nframes 50\n"),
                                     enginetest::FRAME);
    // The two frames before quit are all that run: quit takes none itself, and the 50 after it are
    // never reached.
    EXPECT_EQ(play(fx, driver), 2);
}

TEST_F(InputScriptDriverTest, AMissingTargetOrScreenshotIsAProblemWithItsLine) {
    engine::InputScriptDriver driver(
        engine::parseInputScript("frames 1\ntap Nobody\nscratch Ghost*\nscreenshot /tmp/x.png\n"),
        enginetest::FRAME);
    play(fx, driver);
    ASSERT_EQ(driver.problems().size(), 3u);
    EXPECT_THAT(driver.problems()[0], HasSubstr("line 2"));
    EXPECT_THAT(driver.problems()[0], HasSubstr("Nobody"));
    EXPECT_THAT(driver.problems()[1], HasSubstr("line 3"));
    EXPECT_THAT(driver.problems()[2], HasSubstr("line 4"));
    // A problem goes to the log as well as to the driver's list, here with its full wording.
    EXPECT_TRUE(fx.log().contains("input script line 2: no active object 'Nobody' to tap"));
}

// Hidden by a zero scale, a panel shows nothing; a tap at its centre would reach what lies
// beneath it instead.
TEST_F(InputScriptDriverTest, ATargetWithNothingOnScreenIsAProblemAndNothingIsTapped) {
    for (const char* command : {"tap ButtonPress", "rightclick ButtonPress", "scratch Button*"}) {
        SCOPED_TRACE(command);
        // Loading again undoes the zero scale of the previous round.
        fx.load("Demo");
        // The object stays active and can be found by name, so the driver has to notice the empty
        // rectangle and not a missing target.
        fx.scene().find("ButtonPress")->transform().localScale = {0, 0, 1};
        engine::InputScriptDriver driver(
            engine::parseInputScript(std::string("frames 1\n") + command + "\n"),
            enginetest::FRAME);
        play(fx, driver);
        ASSERT_EQ(driver.problems().size(), 1u);
        EXPECT_THAT(driver.problems()[0], HasSubstr("line 2"));
        EXPECT_THAT(driver.problems()[0], HasSubstr("nothing on screen"));
        // The starting text shows that no tap reached the button, nor did one land on it by way of
        // its centre.
        EXPECT_EQ(label(), "Press the button");
    }
}

TEST_F(InputScriptDriverTest, TargetsAreScreenRectanglesOfUiAndSprites) {
    const auto button = engine::targetRects(fx.engine(), "ButtonPress");
    ASSERT_EQ(button.size(), 1u);
    // Left, bottom, width and height. The centre is (110 + 160, 178 + 42) = (270, 220), which is
    // the point 270 740 of the scripts when y is counted from the top.
    EXPECT_EQ(button[0], (engine::Rect{110, 178, 320, 84}));
    const auto marker = engine::targetRects(fx.engine(), "Marker");
    ASSERT_EQ(marker.size(), 1u);
    EXPECT_NEAR(marker[0].x, 326.0f, 0.01f);
    EXPECT_NEAR(marker[0].y, 566.0f, 0.01f);
    EXPECT_NEAR(marker[0].width, 128.0f, 0.01f);
    // An unknown name gives an empty list and no error.
    EXPECT_TRUE(engine::targetRects(fx.engine(), "Nobody").empty());
}

TEST(InputScriptWildcardTest, AStarMatchesEveryActiveObjectByPrefixInCreationOrder) {
    enginetest::TestAssets assets;
    // Amount2 comes before Amount1, so sorting by name would give the wrong order. AmountOff
    // matches the prefix but is inactive, and Bonus is active but does not match.
    assets.writeScene("Cells", R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Amount2", "rect": {"anchoredPosition": [0, 100], "sizeDelta": [10, 10]}},
            {"name": "Amount1", "rect": {"anchoredPosition": [0, 200], "sizeDelta": [10, 10]}},
            {"name": "AmountOff", "active": false, "rect": {"sizeDelta": [10, 10]}},
            {"name": "Bonus", "rect": {"sizeDelta": [10, 10]}}
        ]}
    ]})");
    EngineFixture fx(assets.path());
    fx.load("Cells");
    const auto rects = engine::targetRects(fx.engine(), "Amount*");
    ASSERT_EQ(rects.size(), 2u);
    // The canvas centre is at y 480, so the offsets of 100 and 200 put the centres at 580 and 680.
    EXPECT_FLOAT_EQ(rects[0].center().y, 580.0f);
    EXPECT_FLOAT_EQ(rects[1].center().y, 680.0f);
}

TEST(InputScriptTypingTest, TypeAndKeyReachAFocusedField) {
    enginetest::TestAssets assets;
    assets.writeScene("Form", R"({"objects": [
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Field", "rect": {"sizeDelta": [300, 60]},
             "components": [{"type": "Image"}, {"type": "InputField"}],
             "children": [{"name": "Text", "rect": {"stretch": true}, "components": [{"type": "Text"}]}]}
        ]}
    ]})");
    EngineFixture fx(assets.path());
    fx.load("Form");
    // The tap has to come first, since typed text goes to the field that has the focus. The name
    // contains a letter outside ASCII, which must arrive whole; the backspace then takes off the
    // final y.
    engine::InputScriptDriver driver(
        engine::parseInputScript("tap Field\ntype Zoë Day\nkey backspace\nframes 1\n"),
        enginetest::FRAME);
    play(fx, driver);
    EXPECT_EQ(fx.scene().find("Field")->getComponent<engine::InputField>()->text, "Zoë Da");
}

TEST(InputScriptScratchTest, ScratchHoldsFire1AcrossTheObjectOneStrokeAFrame) {
    enginetest::TestAssets assets;
    assets.writeScene("Pad", R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Pad", "rect": {"sizeDelta": [200, 100]}}
        ]}
    ]})");
    EngineFixture fx(assets.path());
    fx.load("Pad");
    engine::InputScriptDriver driver(engine::parseInputScript("scratch Pad\n"), enginetest::FRAME);
    std::vector<engine::Vec2> held;
    // Written out instead of using play(), because the input has to be looked at between the
    // driver's step and the frame.
    while (driver.beforeFrame(fx.engine(), nullptr)) {
        // Frames without the button held are passed over, so the list contains nothing but points
        // of the scratch itself.
        if (fx.engine().input().getButton("Fire1")) {
            held.push_back(fx.engine().input().mousePosition());
        }
        fx.frame();
    }
    // Also keeps the loop below from passing on an empty list.
    ASSERT_GE(held.size(), 10u);
    // A 200 by 100 pad in the middle of the screen: (540 - 200) / 2 = 170 and (960 - 100) / 2 =
    // 430.
    const engine::Rect pad{170, 430, 200, 100};
    for (const engine::Vec2& p : held) {
        EXPECT_TRUE(pad.contains(p)) << p.x << ", " << p.y;
    }
    EXPECT_FALSE(fx.engine().input().getButton("Fire1")) << "released at the end";
}

// Touch lines take no frame of their own: each run rides on the next frame that runs, so two
// fingers move together.
TEST(InputScriptTouchTest, FingersMoveTogetherInTheNextFrame) {
    enginetest::TestAssets assets;
    assets.writeScene("Pad",
                      R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}]}]})");
    EngineFixture fx(assets.path());
    fx.load("Pad");
    // Three groups of touch lines: the first two stand before a frames command, and the last has
    // none after it, which shows that lifts at the very end still get a frame.
    const auto commands = engine::parseInputScript("touch down 1 100 900\n"
                                                   "touch down 2 400 900\n"
                                                   "frames 1\n"
                                                   "touch move 1 130 900\n"
                                                   "touch move 2 430 880\n"
                                                   "frames 2\n"
                                                   "touch up 1 160 900\n"
                                                   "touch up 2 460 880\n");
    ASSERT_EQ(commands.size(), 8u);
    EXPECT_EQ(commands[0].kind, K::Touch);
    // A touch command reuses the general fields: target holds the phase, count the finger's number
    // and from the point.
    EXPECT_EQ(commands[0].target, "down");
    EXPECT_EQ(commands[0].count, 1);
    EXPECT_EQ(commands[4].from, (engine::Vec2{430, 880}));

    engine::InputScriptDriver driver(commands, enginetest::FRAME);
    // One entry for each frame, holding the strokes of the fingers touching at that time.
    std::vector<std::vector<engine::Stroke>> seen;
    while (driver.beforeFrame(fx.engine(), nullptr)) {
        // Taken after the driver has applied the touch lines and before the frame runs, so it
        // shows what that frame will see.
        seen.push_back(fx.engine().input().strokes());
        fx.frame();
    }
    // The count is 1 + 2 + 1: the touch lines before a frames command share its first frame and
    // add none.
    ASSERT_EQ(seen.size(), 4u) << "frames 1, frames 2 and one for the lifts at the end";
    const float h = 960.0f; // screen y runs up from the bottom
    ASSERT_EQ(seen[0].size(), 2u);
    EXPECT_TRUE(seen[0][0].began);
    EXPECT_EQ(seen[0][1].to, (engine::Vec2{400, h - 900}));
    ASSERT_EQ(seen[1].size(), 2u);
    // A stroke runs from where the finger was in the previous frame to where it is now, here from
    // (100, 60) to (130, 60).
    EXPECT_EQ(seen[1][0].from, (engine::Vec2{100, h - 900}));
    EXPECT_EQ(seen[1][0].to, (engine::Vec2{130, h - 900}));
    EXPECT_EQ(seen[1][1].to, (engine::Vec2{430, h - 880}));
    ASSERT_EQ(seen[2].size(), 2u);
    // The second of the two frames has no touch lines; a resting finger is still reported, with a
    // stroke of no length.
    EXPECT_EQ(seen[2][0].from, seen[2][0].to) << "held still";
    ASSERT_EQ(seen[3].size(), 2u);
    // The frame of the lift still carries the last movement, to (460, 80); the finger is gone from
    // the list after it.
    EXPECT_EQ(seen[3][1].to, (engine::Vec2{460, h - 880}));
    EXPECT_TRUE(fx.engine().input().strokes().empty()) << "both lifted";
}

} // namespace
