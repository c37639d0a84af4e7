// The home screen's banner as the game wires it: its press opens the odds panel, and no panel
// puts a button where the banner lies.

#include "app/GameBanner.h"

#include "home/HomeFixture.h"

#include "platform/core/RectTransform.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

namespace {

class GameBannerTest : public HomeFixture {
protected:
    GameBannerTest() {
        engine.setServicePoll([this] {
            ads->poll();
            banner->sync();
        });
    }

    // Every button of the panel, active or not, against the banner's rectangle.
    void expectButtonsClear(const std::string& panelPath, const engine::Rect& shown) {
        for (engine::Button* button :
             object(panelPath).getComponentsInChildren<engine::Button>(true)) {
            const engine::Rect r = button->gameObject().rectTransform()->worldBounds();
            EXPECT_GT(r.y, shown.y + shown.height)
                << button->gameObject().name() << " of " << panelPath << " lies under the banner";
        }
    }

    std::unique_ptr<engine::BannerView> banner = makeGameBanner(engine, *ads, nullptr);
};

TEST_F(GameBannerTest, ThePressOpensTheOddsPanelAndNothingUnderIt) {
    seedPlayer("Ann", "2026/12/23", 100);
    startHome();
    runSeconds(3.5f);
    const auto shown = banner->shownRect();
    ASSERT_TRUE(shown.has_value()) << "the bottom banner of a returning player";
    EXPECT_FLOAT_EQ(shown->y, 0.0f);
    tap("Canvas/ButtonHistory");
    ASSERT_EQ(scaleOf("Canvas/PanelLog"), 1.0f);
    // Right under the history panel's CLOSE, on the banner: the banner's press, not CLOSE's.
    const engine::Rect close =
        object("Canvas/PanelLog/Frame/ButtonCloseLog").rectTransform()->worldBounds();
    engine.input().setPointer({close.center().x, shown->center().y});
    engine.input().setButton(0, true);
    runFrames(1);
    engine.input().setButton(0, false);
    runFrames(2);
    EXPECT_EQ(scaleOf("Canvas/PanelLog"), 1.0f) << "the history panel stays open";
    EXPECT_EQ(scaleOf("Canvas/PanelOdds"), 1.0f) << "the banner leads to the odds";
}

TEST_F(GameBannerTest, NoPanelOfTheHomeScreenKeepsAButtonUnderTheBanner) {
    seedPlayer("Ann", "2026/12/23", 100);
    startHome();
    const auto shown = banner->shownRect();
    ASSERT_TRUE(shown.has_value());
    for (const char* panel : {"Canvas/PanelLog", "Canvas/PanelOdds", "Canvas/PanelInfo",
                              "Canvas/GetPointsPanel", "Canvas/GDPRpanel", "Canvas/WelcomePanel"}) {
        if (engine::SceneObject* p = scene().findPath(panel)) {
            // Laid out as shown: the scale-hidden panels at their full size.
            p->transform().localScale = {1.0f, 1.0f, 1.0f};
            expectButtonsClear(panel, *shown);
        }
    }
    expectButtonsClear("Canvas", *shown);
}

} // namespace
