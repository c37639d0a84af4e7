// The settings panel on the real binary: sound and advertising consent changed there are kept in
// the data folder and are what the next run starts with; M switches the sound outside text fields.

#include "support/HeadlessGame.h"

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

TEST_F(HomeSettingsEndToEnd, MTypedIntoTheNameIsALetterNotTheSoundKey) {
    ASSERT_EQ(run("frames 5\ntap ButtonRelevantAds\nkey m\ntype m\nkey return\nframes 3\nquit\n"),
              0)
        << game.log();
    EXPECT_FALSE(std::filesystem::exists(game.dataDir() / "sound.json"));
}

} // namespace
