// How far one frame moves game time for the wall time it took: as measured, up to a tenth of a
// second, so a stall (a dragged window, a debugger stop) never leaps the game forward.

#include "platform/core/Time.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameStepTest, AFrameAdvancesByItsTimeUpToATenthOfASecond) {
    struct Case {
        double elapsed;
        float step;
    };
    const Case cases[] = {
        {1.0 / 60.0, 1.0f / 60.0f},
        {1.0 / 30.0, 1.0f / 30.0f},
        {0.1, 0.1f},
        {0.25, 0.1f},
        {3.0, 0.1f},
        {3600.0, 0.1f},
        {0.0, 0.0f},
        {-0.02, 0.0f}, // a clock that stepped back
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(engine::frameStep(c.elapsed), c.step) << c.elapsed << " s";
    }
}

TEST(FrameStepTest, AStallAdvancesGameTimeByOneShortStepOnly) {
    engine::Time time;
    time.advance(engine::frameStep(1.0 / 60.0));
    time.advance(engine::frameStep(5.0)); // the window was dragged for five seconds
    time.advance(engine::frameStep(1.0 / 60.0));
    EXPECT_NEAR(time.time, 2.0 / 60.0 + 0.1, 1e-6);
    EXPECT_EQ(time.frameCount, 3);
}

} // namespace
