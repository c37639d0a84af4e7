/*
 * Checks the scripted advertising double that other tests can put in place of a real service. A
 * test sets the stored consent, banner availability and init result in advance, then makes calls
 * whose kinds and arguments are recorded in order. The init result arrives at a poll, and only
 * after a successful one can an available banner be shown.
 */
#include "platform/services/ScriptedAdvertising.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using engine::AdvertisingCallKind;
using engine::BannerPosition;
using engine::ScriptedAdvertising;

TEST(ScriptedAdvertisingTest, RecordsEveryCallWithItsArguments) {
    ScriptedAdvertising ads;
    (void)ads.isConsentSet();
    ads.setConsent(false);
    ads.initialize();
    (void)ads.isBannerAvailable();
    ads.showBanner(BannerPosition::Middle);
    (void)ads.banner(); // the renderer's read, every frame: not recorded
    ads.hideBanner();

    std::vector<AdvertisingCallKind> kinds;
    for (const auto& call : ads.calls()) {
        kinds.push_back(call.kind);
    }
    EXPECT_EQ(kinds, (std::vector<AdvertisingCallKind>{
                         AdvertisingCallKind::IsConsentSet, AdvertisingCallKind::SetConsent,
                         AdvertisingCallKind::Initialize, AdvertisingCallKind::IsBannerAvailable,
                         AdvertisingCallKind::ShowBanner, AdvertisingCallKind::HideBanner}));
    EXPECT_FALSE(ads.last(AdvertisingCallKind::SetConsent).personalised);
    EXPECT_EQ(ads.last(AdvertisingCallKind::ShowBanner).position, BannerPosition::Middle);
    EXPECT_EQ(ads.count(AdvertisingCallKind::Initialize), 1u);
    // A fresh object has recorded nothing, so there is no last call to return and it throws.
    EXPECT_THROW((void)ScriptedAdvertising{}.last(AdvertisingCallKind::HideBanner),
                 std::out_of_range);
}

TEST(ScriptedAdvertisingTest, TheBannerFollowsTheScriptedState) {
    struct Case {
        const char* label;
        bool initializes;
        bool available;
        bool visible;
    };
    // A banner needs both a successful start and availability: the last case has one available but
    // still shows none.
    const Case cases[] = {
        {"started with a banner", true, true, true},
        {"started without a banner", true, false, false},
        {"failed to start", false, true, false},
    };
    for (const auto& c : cases) {
        ScriptedAdvertising ads;
        ads.setStoredConsent(true);
        ads.setBannerAvailable(c.available);
        ads.queueInitResult(c.initializes);
        // A list instead of a flag, so that one comparison checks both the value and that the
        // callback ran exactly once.
        std::vector<bool> started;
        ads.initialize([&](bool ok) { started.push_back(ok); });
        EXPECT_TRUE(started.empty()) << c.label;
        ads.poll();
        EXPECT_EQ(started, std::vector<bool>{c.initializes}) << c.label;

        EXPECT_EQ(ads.isBannerAvailable(), c.visible) << c.label;
        ads.showBanner(BannerPosition::Bottom);
        EXPECT_EQ(ads.banner().visible, c.visible) << c.label;
        EXPECT_TRUE(ads.banner().personalised) << c.label;
    }
}

TEST(ScriptedAdvertisingTest, TheStoredConsentIsWhatTheTestSet) {
    ScriptedAdvertising ads;
    EXPECT_FALSE(ads.isConsentSet());
    // A stored refusal still counts as an answer: consent is set, and its value is false.
    ads.setStoredConsent(false);
    EXPECT_TRUE(ads.isConsentSet());
    EXPECT_EQ(ads.consent(), false);
    ads.setConsent(true);
    EXPECT_EQ(ads.consent(), true);
    // Two consents were given here, but only setConsent() counts as a call; setStoredConsent() is
    // the test's own preparation.
    EXPECT_EQ(ads.count(AdvertisingCallKind::SetConsent), 1u) << "setup is not recorded";
}

} // namespace
