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
    // On the banner, over the footer: the banner's press, not what lies beneath.
    engine.input().setPointer({shown->center().x, shown->center().y});
    engine.input().setButton(0, true);
    runFrames(1);
    engine.input().setButton(0, false);
    runFrames(2);
    EXPECT_EQ(scaleOf("Canvas/PanelOdds"), 1.0f) << "the banner leads to the odds";
    EXPECT_EQ(scaleOf("Canvas/PanelLog"), 0.0f);
}

TEST_F(GameBannerTest, APanelThePlayerOpensLiesAboveTheBanner) {
    seedPlayer("Ann", "2026/12/23", 100);
    startHome();
    runSeconds(3.5f);
    ASSERT_TRUE(banner->shownRect().has_value());
    tap("Canvas/ButtonHistory");
    runFrames(1);
    ASSERT_EQ(scaleOf("Canvas/PanelLog"), 1.0f);
    EXPECT_FALSE(banner->shownRect().has_value()) << "the history panel covers the banner";
    tap("Canvas/PanelLog/Frame/ButtonCloseLog");
    runFrames(2);
    EXPECT_TRUE(banner->shownRect().has_value()) << "and the banner is back once it closes";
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
