// The settings panel on the real binary: sound and advertising consent changed there are kept in
// the data folder and are what the next run starts with; M switches the sound outside text fields.

#include "support/HeadlessGame.h"
#include "support/PngImage.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

class HomeSettingsEndToEnd : public ::testing::Test {
protected:
    int run(const std::string& script) { return game.run(script); }
    nlohmann::json state(const std::string& file) {
        return nlohmann::json::parse(game.readData(file));
    }
    enginetest::HeadlessGame game;
};

TEST_F(HomeSettingsEndToEnd, SoundAndConsentChangedInSettingsAreKeptForTheNextRun) {
    ASSERT_EQ(run("frames 5\ntap ButtonRelevantAds\ntype Ann\nkey return\nwait 5.5\n"
                  "tap ButtonSettings\ntap ButtonSound\ntap ButtonAdConsent\nframes 3\nquit\n"),
              0)
        << game.log();
    EXPECT_EQ(state("sound.json").at("sound"), false);
    EXPECT_EQ(state("advertising.json").at("consent"), false)
        << "personalised advertising was withdrawn in one press";
    EXPECT_NE(game.log().find("Advertising consent: non-personalised"), std::string::npos);

    // The next run starts silent, gives consent back in one press, and M brings the sound back.
    ASSERT_EQ(run("wait 3.5\ntap ButtonSettings\ntap ButtonAdConsent\nkey m\nframes 3\nquit\n"), 0)
        << game.log();
    EXPECT_EQ(state("sound.json").at("sound"), true);
    EXPECT_EQ(state("advertising.json").at("consent"), true);
    EXPECT_NE(game.log().find("Advertising consent: personalised"), std::string::npos);
}

TEST_F(HomeSettingsEndToEnd, MSaysOnScreenWhatItDidToTheSound) {
    // A dark note near the top of the screen for a moment, over the logo (bright art with
    // hardly a dark pixel), then gone again.
    const auto darkInNote = [&](const char* name) {
        const auto image = enginetest::PngImage::load(game.file(name));
        EXPECT_TRUE(image) << name;
        int dark = 0;
        for (int y = 120; y < 160 && image; ++y) {
            for (int x = 180; x < 360; ++x) {
                const enginetest::Rgba px = image->at(x, y);
                dark += px.r + px.g + px.b < 90 ? 1 : 0;
            }
        }
        return dark;
    };
    const std::string shot = "screenshot " + game.workDir().string() + "/";
    ASSERT_EQ(run("frames 5\ntap ButtonRelevantAds\ntype Ann\nkey return\nwait 5.5\n" + shot +
                  "before.png\nkey m\nframes 3\n" + shot + "after.png\nwait 2\n" + shot +
                  "later.png\nquit\n"),
              0)
        << game.log();
    const int before = darkInNote("before.png");
    EXPECT_GT(darkInNote("after.png"), before + 2000);
    EXPECT_LT(darkInNote("later.png"), before + 500);
    EXPECT_EQ(state("sound.json").at("sound"), false);
}

TEST_F(HomeSettingsEndToEnd, MTypedIntoTheNameIsALetterNotTheSoundKey) {
    ASSERT_EQ(run("frames 5\ntap ButtonRelevantAds\nkey m\ntype m\nkey return\nframes 3\nquit\n"),
              0)
        << game.log();
    EXPECT_FALSE(std::filesystem::exists(game.dataDir() / "sound.json"));
}

} // namespace
