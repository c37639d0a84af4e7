/*
 * Lets callbacks fail in two phases of the frame, the service poll and a button's listener, and
 * checks the log line and that frames still count up afterwards. Each case sets its own callback
 * on a new engine running the demo scene, triggers it through a frame or a tap, then runs two more
 * frames.
 */
#include "platform/engine/Engine.h"

#include "support/EngineFixture.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using enginetest::EngineFixture;
using enginetest::fromTopLeft;

// Whatever a phase of the frame throws, std::exception or not, is logged and ends only that
// call: the frames go on.
TEST(EngineFrameTest, AnythingAPhaseThrowsIsLoggedAndTheFramesGoOn) {
    // Each phase appears twice: a std::exception brings its own text into the log, while anything
    // else has none to offer and is reported as an unknown error.
    const struct {
        const char* phase;
        bool throwsStd;
        const char* logged;
    } cases[] = {
        {"service poll", true, "Platform service failed: poll broke"},
        {"service poll", false, "Platform service failed: unknown error"},
        {"button listener", true, "Button \"ButtonPress\" listener failed: click broke"},
        {"button listener", false, "Button \"ButtonPress\" listener failed: unknown error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.phase) + (c.throwsStd ? " (std)" : " (other)"));
        // A new engine for each case, so that a message from an earlier one cannot satisfy the
        // check.
        EngineFixture fx;
        fx.load("Demo");
        fx.frame();
        // The callbacks capture this copy by value, so they do not refer back to the table row.
        const bool throwsStd = c.throwsStd;
        if (std::string(c.phase) == "service poll") {
            fx.engine().setServicePoll([throwsStd] {
                if (throwsStd) {
                    throw std::runtime_error("poll broke");
                }
                // An int does not derive from std::exception, so a handler for that type alone
                // would let it through.
                throw 42;
            });
            fx.frame();
        } else {
            auto* button =
                fx.scene().findPath("Canvas/ButtonPress")->getComponent<engine::Button>();
            button->listeners.push_back([throwsStd] {
                if (throwsStd) {
                    throw std::runtime_error("click broke");
                }
                throw 42;
            });
            // On a screen 960 high this is y 220 counted from the bottom.
            fx.tap(fromTopLeft(270, 740)); // the demo button's centre
        }
        EXPECT_TRUE(fx.log().contains(c.logged));
        // Read after the failure, so the comparison covers just the two frames that follow it.
        const long before = fx.engine().time().frameCount;
        fx.frames(2);
        EXPECT_EQ(fx.engine().time().frameCount, before + 2);
    }
}

} // namespace
