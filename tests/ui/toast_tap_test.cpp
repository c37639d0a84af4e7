// A toast tells; it does not stand in the way: a tap on a button under its band reaches the
// button while the band is on screen. A band goes where it covers no button when it can, so the
// toast here is one too tall to fit between the buttons anywhere.

#include "home/HomeFixture.h"

#include "platform/core/Math.h"
#include "ui/Toast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class ToastTapTest : public HomeFixture {
protected:
    engine::Rect bounds(const std::string& path) {
        return object(path).rectTransform()->worldBounds();
    }
};

TEST_F(ToastTapTest, AButtonUnderTheGreetingsBandStillAnswers) {
    // The odds panel shows by its scale, the settings panel by being active.
    const struct {
        const char* button;
        const char* panel;
        bool byScale;
    } cases[] = {
        {"Canvas/ButtonOdds", "Canvas/PanelOdds", true},
        {"Canvas/ButtonSettings", "Canvas/SettingsPanel", false},
    };
    for (const auto& c : cases) {
        engine.scenes().unload();
        CrossSceneClass::reset();
        std::filesystem::remove(dbFile()); // one player, not one more each round
        seedPlayer("Ann", "2026/12/23", 100);
        CrossSceneClass::alreadyBeenHomeScreen = true;
        startHome();
        ASSERT_TRUE(toasts().empty());
        const Toast tall(scene(), "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12", Toast::DURATION_SHORT);
        runFrames(1);
        ASSERT_EQ(toasts().size(), 1u) << c.button;
        const engine::Rect band = bounds("Canvas/Toast");
        const engine::Rect button = bounds(c.button);
        // A point of the button that the band covers.
        const float top = std::min(band.y + band.height, button.y + button.height);
        const float bottom = std::max(band.y, button.y);
        ASSERT_LT(bottom, top) << c.button << " does not lie under the band";
        const engine::Vec2 point{button.x + button.width * 0.5f, (top + bottom) * 0.5f};
        const auto shown = [&] {
            return c.byScale ? scaleOf(c.panel) == 1.0f : object(c.panel).activeSelf();
        };
        EXPECT_FALSE(shown()) << c.panel;

        engine.input().setPointer(point);
        engine.input().setButton(0, true);
        runFrames(1);
        engine.input().setButton(0, false);
        runFrames(1);

        EXPECT_EQ(toasts().size(), 1u) << "the band is still there";
        EXPECT_TRUE(shown()) << c.button << " did not open " << c.panel;
    }
}

} // namespace
