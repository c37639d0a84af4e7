/*
 * Checks the local advertising service: the consent kept in a state file, the banner's state and
 * the start callback. A new object on the same folder stands for a restart of the game. The banner
 * can be shown only after initialize, while the consent can be set and read without it. The start
 * callback waits for a poll, even though the service counts as initialised at once.
 */
#include "platform/services/LocalAdvertising.h"

#include "platform/core/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::BannerPosition;
using engine::LocalAdvertising;

TEST(LocalAdvertisingTest, AFreshStartHasNoConsentAndNoBanner) {
    enginetest::TempDir folder;
    LocalAdvertising ads(folder.path());
    EXPECT_FALSE(ads.isConsentSet());
    EXPECT_FALSE(ads.consent().has_value());
    EXPECT_FALSE(ads.isBannerAvailable()) << "nothing is available before the package starts";
    EXPECT_FALSE(ads.banner().visible);
}

TEST(LocalAdvertisingTest, TheConsentIsKeptAcrossRuns) {
    // A refusal must survive as well as an agreement: a stored false still counts as a choice
    // made, which is different from no consent at all.
    for (const bool personalised : {false, true}) {
        enginetest::TempDir folder;
        // The temporary object is gone at the end of this statement, so the next one can know the
        // choice only from the folder.
        LocalAdvertising(folder.path()).setConsent(personalised);

        LocalAdvertising restarted(folder.path());
        EXPECT_TRUE(restarted.isConsentSet());
        EXPECT_EQ(restarted.consent(), personalised);
        restarted.initialize();
        restarted.showBanner(BannerPosition::Bottom);
        EXPECT_EQ(restarted.banner().personalised, personalised);
    }
}

TEST(LocalAdvertisingTest, TheBannerShowsWhereAskedAndHides) {
    enginetest::TempDir folder;
    LocalAdvertising ads(folder.path());
    ads.initialize();
    ASSERT_TRUE(ads.isBannerAvailable());

    for (const auto position :
         {BannerPosition::Bottom, BannerPosition::Middle, BannerPosition::Top}) {
        // The banner is not hidden between rounds, so showing it again must move it to the new
        // position.
        ads.showBanner(position);
        const auto banner = ads.banner();
        EXPECT_TRUE(banner.visible);
        EXPECT_EQ(banner.position, position);
        EXPECT_EQ(banner.resource, "Sprites/Ads/bannerMillion");
    }
    ads.hideBanner();
    EXPECT_FALSE(ads.banner().visible);
}

TEST(LocalAdvertisingTest, NoBannerShowsWhenNoneIsAvailable) {
    enginetest::TempDir folder;
    engine::LocalAdvertisingOptions options;
    // First of two reasons for having no banner: here the service is started but has none to
    // offer. Asking for it then does nothing and raises no error.
    options.bannerAvailable = false;
    LocalAdvertising without(folder.path(), options);
    without.setConsent(false);
    without.initialize();
    EXPECT_FALSE(without.isBannerAvailable());
    without.showBanner(BannerPosition::Bottom);
    EXPECT_FALSE(without.banner().visible);

    // Second reason: the default options do offer a banner, as other tests show, but initialize
    // was never called.
    LocalAdvertising notStarted(folder.path());
    notStarted.showBanner(BannerPosition::Middle);
    EXPECT_FALSE(notStarted.banner().visible);
}

TEST(LocalAdvertisingTest, TheBannerResourceIsASetting) {
    enginetest::TempDir folder;
    engine::LocalAdvertisingOptions options;
    options.bannerResource = "Sprites/Ads/bannerHalfMillion";
    LocalAdvertising ads(folder.path(), options);
    ads.initialize();
    ads.showBanner(BannerPosition::Middle);
    EXPECT_EQ(ads.banner().resource, "Sprites/Ads/bannerHalfMillion");
}

TEST(LocalAdvertisingTest, TheStartCallbackArrivesOnlyAtThePoll) {
    enginetest::TempDir folder;
    LocalAdvertising ads(folder.path());
    std::vector<bool> started;
    ads.initialize([&](bool ok) { started.push_back(ok); });
    EXPECT_TRUE(ads.isInitialized());
    EXPECT_TRUE(started.empty());
    ads.poll();
    EXPECT_EQ(started, std::vector<bool>{true});
    // A second poll must not deliver the same callback again.
    ads.poll();
    EXPECT_EQ(started.size(), 1u);

    ads.initialize([&](bool ok) { started.push_back(ok); });
    // Discarding between the start and the poll drops whatever is still waiting, so the count
    // stays at 1.
    ads.discardPendingCallbacks();
    ads.poll();
    EXPECT_EQ(started.size(), 1u);
}

TEST(LocalAdvertisingTest, ABadStateFileIsSetAsideAndTheConsentAskedAgain) {
    // In order: JSON cut short, text where a boolean belongs, an array instead of an object, and
    // bytes that are not UTF-8.
    const std::string cases[] = {
        "{\"consent\": ",
        R"({"consent": "yes"})",
        R"([true])",
        "\xFF\xFE garbage",
    };
    for (const auto& content : cases) {
        enginetest::TempDir folder;
        folder.write(LocalAdvertising::STATE_FILE_NAME, content);
        engine::LogCapture log;
        LocalAdvertising ads(folder.path());

        EXPECT_FALSE(ads.isConsentSet()) << content;
        EXPECT_EQ(folder.read(std::string(LocalAdvertising::STATE_FILE_NAME) + ".bad"), content);
        ASSERT_EQ(log.lines().size(), 1u) << content;
        EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);

        // The bad file must not block later saves. The new choice is read back through a fresh
        // object, so it has to be on disk.
        ads.setConsent(true);
        EXPECT_EQ(LocalAdvertising(folder.path()).consent(), true) << content;
    }
}

TEST(LocalAdvertisingTest, AStoredNullMeansNoChoiceYet) {
    enginetest::TempDir folder;
    // Null is a valid value here, unlike the text "yes" above: the file is not reported as bad,
    // and the consent simply stays unset.
    folder.write(LocalAdvertising::STATE_FILE_NAME, R"({"consent": null})");
    engine::LogCapture log;
    LocalAdvertising ads(folder.path());
    EXPECT_FALSE(ads.isConsentSet());
    EXPECT_TRUE(log.lines().empty());
}

} // namespace
