#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Input;
using engine::Stroke;
using engine::Vec2;

void expectStroke(const Stroke& s, long id, Vec2 from, Vec2 to, bool began) {
    EXPECT_EQ(s.id, id);
    EXPECT_EQ(s.from, from) << "from";
    EXPECT_EQ(s.to, to) << "to";
    EXPECT_EQ(s.began, began);
}

TEST(InputStrokes, TheMouseStrokeRunsFromWhereTheLastFrameEndedWhileFire1IsHeld) {
    Input in;
    in.setPointer({10, 10});
    EXPECT_TRUE(in.strokes().empty()) << "no button, no stroke";
    in.endFrame();

    in.setPointer({20, 10});
    in.setButton(0, true);
    in.setPointer({30, 10}); // moved after the press, in the same frame
    ASSERT_EQ(in.strokes().size(), 1u);
    expectStroke(in.strokes()[0], Stroke::MOUSE, {20, 10}, {30, 10}, true);
    in.endFrame();

    in.setPointer({60, 40});
    ASSERT_EQ(in.strokes().size(), 1u);
    expectStroke(in.strokes()[0], Stroke::MOUSE, {30, 10}, {60, 40}, false);
    in.endFrame();

    in.setButton(0, false);
    EXPECT_TRUE(in.strokes().empty());
    in.endFrame();

    // A new press is a new stroke: nothing joins it to where the last one ended.
    in.setPointer({200, 300});
    in.setButton(0, true);
    ASSERT_EQ(in.strokes().size(), 1u);
    expectStroke(in.strokes()[0], Stroke::MOUSE, {200, 300}, {200, 300}, true);
}

TEST(InputStrokes, AClickShorterThanAFrameStillScratchesWhereItWas) {
    Input in;
    in.setPointer({5, 5});
    in.setButton(0, true);
    in.setButton(0, false);
    ASSERT_EQ(in.strokes().size(), 1u);
    expectStroke(in.strokes()[0], Stroke::MOUSE, {5, 5}, {5, 5}, true);
}

TEST(InputStrokes, EveryFingerHasAStrokeOfItsOwn) {
    Input in;
    in.fingerDown(7, {100, 100});
    in.fingerDown(3, {400, 100});
    ASSERT_EQ(in.strokes().size(), 2u);
    expectStroke(in.strokes()[0], 7, {100, 100}, {100, 100}, true);
    expectStroke(in.strokes()[1], 3, {400, 100}, {400, 100}, true);
    in.endFrame();

    in.fingerMove(7, {130, 100});
    in.fingerMove(3, {430, 120});
    ASSERT_EQ(in.strokes().size(), 2u);
    expectStroke(in.strokes()[0], 7, {100, 100}, {130, 100}, false);
    expectStroke(in.strokes()[1], 3, {400, 100}, {430, 120}, false);
    in.endFrame();

    in.fingerUp(7, {150, 100}); // its last piece still counts in this frame
    in.fingerMove(99, {0, 0});  // a finger never seen is ignored
    ASSERT_EQ(in.strokes().size(), 2u);
    expectStroke(in.strokes()[0], 7, {130, 100}, {150, 100}, false);
    expectStroke(in.strokes()[1], 3, {430, 120}, {430, 120}, false);
    in.endFrame();

    ASSERT_EQ(in.strokes().size(), 1u);
    EXPECT_EQ(in.strokes()[0].id, 3);
    EXPECT_FALSE(in.getButton("Fire1")) << "fingers are not the mouse button";
}

// SDL reports a finger as the mouse too; it must scratch once, as the finger.
TEST(InputStrokes, AMousePressThatIsReallyAFingerDrawsNoSecondStroke) {
    Input in;
    in.fingerDown(1, {50, 50});
    in.setPointerFromTouch(true);
    in.setPointer({50, 50});
    in.setButton(0, true);
    EXPECT_TRUE(in.getButton("Fire1")) << "buttons still work by touch";
    ASSERT_EQ(in.strokes().size(), 1u);
    EXPECT_EQ(in.strokes()[0].id, 1);

    in.setPointerFromTouch(false); // the real mouse again
    EXPECT_EQ(in.strokes().size(), 2u);
}

} // namespace
