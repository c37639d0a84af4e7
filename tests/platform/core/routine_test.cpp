/*
 * Runs coroutines on a script and checks in which frame each step happens. Stepper's routines
 * suspend on waitSeconds or nextFrame and note the frame count whenever they resume, so a test
 * starts one, steps frames and compares the list. Frames last 1/60 s, which turns waits into exact
 * frame numbers. Routine lifetime is followed through a shared_ptr: a coroutine frame holds a
 * copy, so the use count drops when the frame is destroyed.
 */
#include "platform/core/Routine.h"

#include "support/BlankScene.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Script.h"
#include "platform/core/Time.h"
#include "platform/engine/SceneManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using enginetest::BlankScene;
using ::testing::ElementsAre;

// Owns the routines under test and writes down the frame of every step they take.
class Stepper : public engine::Script {
public:
    std::string typeName() const override { return "Stepper"; }

    engine::Routine waitThenMark(float seconds) {
        co_await engine::waitSeconds(seconds);
        mark();
    }
    engine::Routine twoWaits(float first, float second) {
        co_await engine::waitSeconds(first);
        mark();
        co_await engine::waitSeconds(second);
        mark();
    }
    engine::Routine everyFrame() {
        while (true) {
            mark();
            co_await engine::nextFrame();
        }
    }
    // Holds `token` in its frame until the routine ends.
    engine::Routine holdForever(std::shared_ptr<int> token) {
        // The tests leave the token at 0, so the loop doesn't end by itself and the copy is
        // released only when the frame is destroyed.
        while (*token >= 0) {
            co_await engine::waitSeconds(0.1f);
        }
    }
    engine::Routine failOnSecondStep() {
        co_await engine::nextFrame();
        throw std::runtime_error("step failed");
    }
    engine::Routine failAtOnce() {
        throw std::runtime_error("first step failed");
        // Never reached, but needed: it makes this function a coroutine. Without it the exception
        // would leave the plain call, before there was a routine to start.
        co_return;
    }
    engine::Routine stopEverythingNextFrame() {
        co_await engine::nextFrame();
        // Called from a routine that is itself among those being stopped, while its step is still
        // running.
        stopAllRoutines();
        co_await engine::nextFrame();
        mark(); // never reached
    }

    // Stops everything next frame and, in the same step, starts a fresh ticker.
    engine::Routine restartNextFrame() {
        co_await engine::nextFrame();
        stopAllRoutines();
        // Started after the stop within the same step, so the stop must not take this one with it.
        // Its first mark falls in the current frame.
        startRoutine(everyFrame());
    }

    void mark() { steps.push_back(time().frameCount); }
    std::vector<long> steps;
};

class RoutineTest : public ::testing::Test {
protected:
    Stepper& addStepper(const std::string& name = "Stepper") {
        return blank.fx.scene().createObject(name).addComponent<Stepper>();
    }
    engine::Time& time() { return blank.fx.engine().time(); }

    BlankScene blank;
};

TEST_F(RoutineTest, WaitSecondsResumesOnTheFrameItsScaledTimeHasPassed) {
    // started in frame 1 (t = 1/60), at 60 frames a second
    struct Case {
        float seconds;
        long frame;
    };
    // Half a second is 30 frames, so a wait begun in frame 1 ends in frame 31. Zero and negative
    // waits still give up the current frame and resume in the next, frame 2.
    const Case cases[] = {{0.5f, 31}, {1.0f, 61}, {1.0f / 60.0f, 2}, {0.0f, 2}, {-1.0f, 2}};
    for (const Case& c : cases) {
        // A new scene for each case starts the frame count again, so the expected numbers don't
        // depend on earlier cases.
        BlankScene fresh;
        auto& s = fresh.fx.scene().createObject("S").addComponent<Stepper>();
        fresh.fx.frame();
        s.startRoutine(s.waitThenMark(c.seconds), "wait");
        fresh.fx.frames(70);
        EXPECT_THAT(s.steps, ElementsAre(c.frame)) << c.seconds << " s";
    }
}

TEST_F(RoutineTest, SuccessiveWaitsCountFromTheFrameTheyBegin) {
    auto& s = addStepper();
    blank.fx.frame();
    s.startRoutine(s.twoWaits(0.25f, 0.25f));
    blank.fx.frames(40);
    // Each 0.25 s wait is 15 frames: 1 + 15 = 16, and the second runs from there to 31.
    EXPECT_THAT(s.steps, ElementsAre(16, 31));
}

TEST_F(RoutineTest, NextFrameResumesEveryFrameAndTheFirstStepRunsAtOnce) {
    auto& s = addStepper();
    blank.fx.frames(2);
    s.startRoutine(s.everyFrame());
    EXPECT_THAT(s.steps, ElementsAre(2)) << "the first step runs when the routine is started";
    blank.fx.frames(3);
    EXPECT_THAT(s.steps, ElementsAre(2, 3, 4, 5));
}

TEST_F(RoutineTest, TimeScaleZeroStopsWaitsButNotNextFrame) {
    auto& waiting = addStepper("Waiting");
    auto& ticking = addStepper("Ticking");
    blank.fx.frame();
    waiting.startRoutine(waiting.waitThenMark(0.5f));
    ticking.startRoutine(ticking.everyFrame());
    blank.fx.frames(9); // frame 10, 9/60 s of the wait gone

    time().timeScale = 0.0f;
    blank.fx.frames(100);
    EXPECT_TRUE(waiting.steps.empty()) << "frozen time never ends a wait";
    // One step at the start, 9 while time ran and 100 while it stood still make 110.
    EXPECT_EQ(ticking.steps.size(), 110u) << "nextFrame still resumes every frame";

    time().timeScale = 1.0f;
    blank.fx.frames(30);
    // the remaining 21/60 s run from frame 111 on
    EXPECT_THAT(waiting.steps, ElementsAre(131));
}

TEST_F(RoutineTest, HalfTimeScaleMakesAWaitTakeTwiceAsManyFrames) {
    auto& s = addStepper();
    blank.fx.frame();
    time().timeScale = 0.5f;
    s.startRoutine(s.waitThenMark(0.5f));
    blank.fx.frames(70);
    // Each frame now adds 1/120 s of game time, so 0.5 s takes 60 frames counted from frame 1.
    EXPECT_THAT(s.steps, ElementsAre(61));
}

TEST_F(RoutineTest, ARoutineEndsWhenItsObjectIsDestroyed) {
    auto& s = addStepper();
    auto token = std::make_shared<int>(0);
    s.startRoutine(s.holdForever(token));
    s.startRoutine(s.everyFrame());
    blank.fx.frames(3);
    // One reference is the test's own and the other belongs to the suspended coroutine.
    EXPECT_EQ(token.use_count(), 2) << "the waiting routine's frame holds a copy";

    const engine::ObjectRef ref = s.gameObject().ref();
    blank.fx.scene().destroy(s.gameObject());
    // The checks come after a full frame, by which time the destruction must be complete.
    blank.fx.frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(token.use_count(), 1) << "destroying the object destroyed the coroutine frame";
}

TEST_F(RoutineTest, ARoutineEndsWhenItsSceneIsReplaced) {
    auto& s = addStepper();
    auto token = std::make_shared<int>(0);
    s.startRoutine(s.holdForever(token));
    blank.fx.frame();
    // Loading replaces the scene and its objects, so s must not be used after this; the token is
    // all that is still checked.
    blank.fx.load("Blank");
    EXPECT_EQ(token.use_count(), 1);
}

TEST_F(RoutineTest, AThrowingStepIsLoggedAndEndsOnlyThatRoutine) {
    auto& s = addStepper();
    blank.fx.frame();
    s.startRoutine(s.failOnSecondStep(), "Explode");
    s.startRoutine(s.everyFrame(), "Tick");
    blank.fx.frames(4);
    // The failing routine was started first and throws in frame 2, yet the ticker still gets its
    // step in that frame and in those after it.
    EXPECT_THAT(s.steps, ElementsAre(1, 2, 3, 4, 5));
    EXPECT_EQ(blank.fx.log().count("Stepper on \"Stepper\" failed in Explode: step failed"), 1u);
    EXPECT_TRUE(s.hasRunningRoutines());
}

TEST_F(RoutineTest, AFirstStepThatThrowsIsLoggedWhenTheRoutineStarts) {
    auto& s = addStepper();
    s.startRoutine(s.failAtOnce(), "Boot");
    // No frame has run yet, so the error must have been caught and logged inside startRoutine.
    EXPECT_TRUE(
        blank.fx.log().contains("Stepper on \"Stepper\" failed in Boot: first step failed"));
    EXPECT_FALSE(s.hasRunningRoutines());
    // Later frames must cope with a routine that ended before its first wait.
    blank.fx.frames(2);
}

TEST_F(RoutineTest, StopAllRoutinesFromInsideARoutineEndsThemAll) {
    auto& s = addStepper();
    s.startRoutine(s.stopEverythingNextFrame());
    s.startRoutine(s.everyFrame());
    blank.fx.frames(3);
    EXPECT_FALSE(s.hasRunningRoutines());
    // The ticker marks frame 0 when it is started. The stopping routine was started before it and
    // resumes first in frame 1, so the ticker gets no second step.
    EXPECT_THAT(s.steps, ElementsAre(0)) << "the ticking routine ended in the same pass";
}

TEST_F(RoutineTest, ARoutineStartedAfterStopAllRoutinesInTheSameStepKeepsRunning) {
    auto& s = addStepper();
    s.startRoutine(s.restartNextFrame());
    blank.fx.frames(4); // frames 1..4: the restart happens in frame 1
    EXPECT_TRUE(s.hasRunningRoutines());
    // The old routine never marks, so these steps all come from the ticker it started in frame 1.
    EXPECT_THAT(s.steps, ElementsAre(1, 2, 3, 4));
}

engine::Routine hold(std::shared_ptr<int> token) {
    while (*token >= 0) {
        co_await engine::nextFrame();
    }
}

TEST(RoutineMoveTest, MovingARoutineHandsOverItsFrameAndAssigningEndsTheOldOne) {
    auto first = std::make_shared<int>(0);
    auto second = std::make_shared<int>(0);
    engine::Routine a = hold(first);
    engine::Routine b = std::move(a);
    // A moved-from routine owns no frame and reports itself as done.
    EXPECT_TRUE(a.done());
    EXPECT_FALSE(b.done());
    // Still two: the move handed the frame over without copying it or its token.
    EXPECT_EQ(first.use_count(), 2);
    b = hold(second);
    EXPECT_EQ(first.use_count(), 1) << "assignment destroyed the old frame";
    EXPECT_EQ(second.use_count(), 2);
}

} // namespace
