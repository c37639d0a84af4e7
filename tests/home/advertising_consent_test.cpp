/*
 * Runs the home screen against a recording advertising service and checks when the consent panel
 * and the bottom banner appear. The fixture starts with no stored choice and a player holding 100
 * points; a test may store a choice or remove the service, but must do so before startHome. It
 * then taps objects by scene path and reads back the calls and the banner state that ads has
 * gathered. A choice made on the panel takes effect for the banner only at the next visit to Home.
 */
#include "HomeFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace {

using engine::AdvertisingCallKind;
using engine::BannerPosition;

class ConsentTest : public HomeFixture {
protected:
    ConsentTest() {
        ads->setStoredConsent(std::nullopt);
        seedPlayer("Ann", "2026/12/23", 100);
    }
    bool panelShown() { return object("Canvas/GDPRpanel").activeSelf(); }
    // Goes by way of another scene so that Home starts as a new visit, while ads keeps its stored
    // choice and its call counts.
    void reenterHome() {
        engine.scenes().loadSceneNow("Demo");
        startHome();
    }
};

TEST_F(ConsentTest, PanelStartsInactiveInTheSceneFile) {
    engine.scenes().loadSceneNow("Home");
    EXPECT_FALSE(panelShown());
}

TEST_F(ConsentTest, FirstStartShowsThePanelAndAsksForNoBanner) {
    startHome();

    EXPECT_TRUE(panelShown());
    EXPECT_EQ(ads->count(AdvertisingCallKind::Initialize), 0u);
    // Without a choice the service may not even be asked whether it has a banner, let alone be
    // initialized.
    EXPECT_EQ(ads->count(AdvertisingCallKind::IsBannerAvailable), 0u);
    EXPECT_EQ(ads->count(AdvertisingCallKind::ShowBanner), 0u);
    EXPECT_FALSE(ads->banner().visible);
    // The rest of the start went on as usual.
    EXPECT_EQ(text("Canvas/TopBar/TextPoints").text, "100");
}

TEST_F(ConsentTest, ThePanelSaysTheChoiceCanChangeAndWeighsBothChoicesAlike) {
    startHome();
    ASSERT_TRUE(panelShown());
    const std::string body = text("Canvas/GDPRpanel/Window/Body").text;
    EXPECT_NE(body.find("change this choice at any time in SETTINGS"), std::string::npos) << body;
    // This is a plain substring search, so a longer word containing these letters would fail it
    // too.
    EXPECT_EQ(body.find("once"), std::string::npos) << body;

    // The same picture, the same size of caption, the same box; neither marked to be taken
    // first by the keyboard.
    const std::string choices[] = {"Canvas/GDPRpanel/Window/ButtonRelevantAds",
                                   "Canvas/GDPRpanel/Window/ButtonNPAads"};
    const auto* first = object(choices[0]).getComponent<engine::Image>();
    const auto* second = object(choices[1]).getComponent<engine::Image>();
    ASSERT_TRUE(first->sprite && second->sprite);
    EXPECT_EQ(first->sprite->name, second->sprite->name);
    EXPECT_EQ(first->color, second->color);
    EXPECT_EQ(text(choices[0] + "/Text").fontSize, text(choices[1] + "/Text").fontSize);
    EXPECT_EQ(object(choices[0]).rectTransform()->sizeDelta,
              object(choices[1]).rectTransform()->sizeDelta);
    for (const std::string& choice : choices) {
        EXPECT_FALSE(object(choice).getComponent<engine::Button>()->firstFocus) << choice;
    }
}

TEST_F(ConsentTest, ChoiceIsStoredHidesThePanelAndTheBannerWaitsForTheNextVisit) {
    struct Case {
        const char* button;
        bool personalised;
    };
    // Both cases share one fixture, so each puts the choice back to nullopt first; otherwise the
    // second would find the first one's answer and no panel.
    for (const Case c : {Case{"Canvas/GDPRpanel/Window/ButtonNPAads", false},
                         Case{"Canvas/GDPRpanel/Window/ButtonRelevantAds", true}}) {
        SCOPED_TRACE(c.button);
        ads->setStoredConsent(std::nullopt);
        startHome();
        ASSERT_TRUE(panelShown());

        tap(c.button);

        EXPECT_EQ(ads->consent(), c.personalised);
        EXPECT_EQ(ads->last(AdvertisingCallKind::SetConsent).personalised, c.personalised);
        EXPECT_TRUE(ads->isInitialized());
        EXPECT_FALSE(panelShown());
        // Thirty frames give a late banner time to turn up, so the check covers more than the
        // moment of the tap.
        runFrames(30);
        EXPECT_FALSE(ads->banner().visible);

        // Calls add up over both cases, so the new visit is measured as one more than this count.
        const std::size_t shown = ads->count(AdvertisingCallKind::ShowBanner);
        reenterHome();
        EXPECT_FALSE(panelShown());
        EXPECT_EQ(ads->count(AdvertisingCallKind::ShowBanner), shown + 1);
        EXPECT_EQ(ads->last(AdvertisingCallKind::ShowBanner).position, BannerPosition::Bottom);
        EXPECT_TRUE(ads->banner().visible);
        EXPECT_EQ(ads->banner().position, BannerPosition::Bottom);
        // The banner would otherwise still be visible when the second case checks that its tap
        // brought none.
        ads->hideBanner();
    }
}

TEST_F(ConsentTest, StoredConsentWithoutABannerShowsNeither) {
    // False is an answer already given, unlike nullopt, so the panel stays hidden and the service
    // is initialized.
    ads->setStoredConsent(false);
    ads->setBannerAvailable(false);
    startHome();

    EXPECT_FALSE(panelShown());
    EXPECT_EQ(ads->count(AdvertisingCallKind::Initialize), 1u);
    EXPECT_EQ(ads->count(AdvertisingCallKind::ShowBanner), 0u);
    EXPECT_FALSE(ads->banner().visible);
}

TEST_F(ConsentTest, PurchaseHidesTheBanner) {
    ads->setStoredConsent(true);
    startHome();
    ASSERT_TRUE(ads->banner().visible);

    tap("Canvas/ButtonMillion");

    EXPECT_FALSE(ads->banner().visible);
    EXPECT_EQ(scene().name(), "MillionLottery");
}

TEST_F(ConsentTest, HomeScreenRunsWithoutAnAdvertisingService) {
    engine.setAdvertising(nullptr);
    startHome();

    EXPECT_EQ(text("Canvas/TopBar/TextPoints").text, "100");
    EXPECT_FALSE(panelShown());
    tap("Canvas/ButtonMillion");
    EXPECT_EQ(scene().name(), "MillionLottery");
}

} // namespace
