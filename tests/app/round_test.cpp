// One whole round as a new player plays it, on the real binary: consent, name, purchase,
// scratching every cell, settlement and the way back home. The store is read afterwards; the
// result screen of every round is kept in the build folder for a look.

#include "support/HeadlessGame.h"

#include "player/StoreQueries.h"
#include "support/PngImage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

namespace {

using enginetest::HeadlessGame;
using enginetest::PngImage;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

struct RoundCase {
    std::string name;
    std::string buyButton;
    std::uint64_t seed = 0; // the draw it gives is in drawLines
    std::vector<std::string> drawLines;
    int price = 0;
    std::string purchaseInfo;
    int winnings = 0; // main and bonus together; 0 is a lost ticket
    std::string wonInfo;
};

// Names a case in test output.
void PrintTo(const RoundCase& c, std::ostream* out) {
    *out << c.name;
}

const std::string MILLION_BOUGHT = "You bought new Scratch Game - Million Game";
const std::string HALF_MILLION_BOUGHT = "You bought new Scratch Game - HalfMillion Game";
const std::string MILLION_WON = "You won QX points while playing - Million Game";
const std::string HALF_MILLION_WON = "You won QX points while playing - HalfMillion Game";

constexpr int WELCOME_BONUS = 500;

std::string roundScript(const RoundCase& c, const std::filesystem::path& resultShot,
                        const std::filesystem::path& homeShot) {
    std::string script = "frames 5\n"
                         "tap ButtonRelevantAds\n"
                         "tap InputName\n"
                         "type Ann\n"
                         "tap ButtonConfirm\n"
                         "frames 5\n"
                         "tap " +
                         c.buyButton +
                         "\n"
                         // the draw and the info panel sliding in
                         "wait 2.5\n"
                         "tap ButtonPlay\n"
                         "wait 0.6\n"
                         "scratch Amount*\n"
                         "wait 1\n"
                         "screenshot " +
                         resultShot.string() + "\n";
    // A win waits on its panel; a loss goes home by itself 4 seconds after settling.
    // Home shots are taken past the scene's fade-in.
    script += c.winnings > 0 ? "tap ButtonClose\nframes 20\n" : "wait 4\n";
    return script + "screenshot " + homeShot.string() + "\nquit\n";
}

// The balance label of the home screen's top bar, top-left origin.
constexpr int POINTS_X = 396;
constexpr int POINTS_Y = 28;
constexpr int POINTS_W = 116;
constexpr int POINTS_H = 40;

// How many pixels of the balance label differ between two home screenshots.
int pointsLabelDifference(const PngImage& a, const PngImage& b) {
    int differing = 0;
    for (int y = POINTS_Y; y < POINTS_Y + POINTS_H; ++y) {
        for (int x = POINTS_X; x < POINTS_X + POINTS_W; ++x) {
            differing += enginetest::near(a.at(x, y), b.at(x, y), 8) ? 0 : 1;
        }
    }
    return differing;
}

int goldPixels(const PngImage& shot) {
    int n = 0;
    for (int y = POINTS_Y; y < POINTS_Y + POINTS_H; ++y) {
        for (int x = POINTS_X; x < POINTS_X + POINTS_W; ++x) {
            const auto c = shot.at(x, y);
            n += (c.r > 200 && c.g > 170 && c.b < 120) ? 1 : 0;
        }
    }
    return n;
}

class Round : public ::testing::TestWithParam<RoundCase> {};

TEST_P(Round, FromAFreshStartToTheHomeScreenWithThePayout) {
    const RoundCase& c = GetParam();
    const HeadlessGame game;
    const auto resultShot = game.file("result.png");
    const auto homeShot = game.file("home.png");
    ASSERT_EQ(game.run(roundScript(c, resultShot, homeShot), {.seed = c.seed, .scene = {}}), 0)
        << game.output() << game.log();
    const std::string log = game.log();
    for (const std::string& line : c.drawLines) {
        ASSERT_THAT(log, HasSubstr(line)) << "the seed no longer gives this draw";
    }
    std::filesystem::copy_file(resultShot,
                               enginetest::keptScreenshotsDir() / ("round-" + c.name + ".png"),
                               std::filesystem::copy_options::overwrite_existing);

    const int balance = WELCOME_BONUS - c.price + c.winnings;
    EXPECT_EQ(inspect::strings(game.dbFile(), "select user || '|' || lastlogindate || '|' || "
                                              "totalamount from settings"),
              std::vector<std::string>{"Ann|" + std::string(enginetest::START_DATE) + "|" +
                                       std::to_string(balance)});
    std::vector<std::string> rows{"500|0|First Time bonus",
                                  "0|" + std::to_string(c.price) + "|" + c.purchaseInfo};
    if (c.winnings > 0) {
        rows.push_back(std::to_string(c.winnings) + "|0|" + c.wonInfo);
    }
    EXPECT_THAT(inspect::strings(game.dbFile(), "select amountp || '|' || amountn || '|' || info "
                                                "from log order by id"),
                ElementsAreArray(rows));
    // Every row on the run's day, at times that never go back.
    const auto dates = inspect::strings(game.dbFile(), "select datelog from log order by id");
    const auto times = inspect::strings(game.dbFile(), "select timelog from log order by id");
    ASSERT_EQ(times.size(), rows.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        EXPECT_EQ(dates[i], enginetest::START_DATE);
        EXPECT_TRUE(std::regex_match(times[i], std::regex("10:0[0-9]:[0-5][0-9]"))) << times[i];
        if (i > 0) {
            EXPECT_LE(times[i - 1], times[i]);
        }
    }

    // The home screen came back with the stored balance: a new start on the same store, which
    // shows what the store holds, shows the same label.
    HeadlessGame reference;
    std::filesystem::copy(game.dataDir(), reference.dataDir(),
                          std::filesystem::copy_options::recursive);
    const auto referenceShot = reference.file("home.png");
    // Past the scene's fade-in.
    ASSERT_EQ(reference.run("frames 15\nscreenshot " + referenceShot.string() + "\nquit\n"), 0)
        << reference.output();
    const auto home = PngImage::load(homeShot);
    const auto fresh = PngImage::load(referenceShot);
    ASSERT_TRUE(home && fresh);
    EXPECT_GT(goldPixels(*home), 60) << "no balance on the home screen";
    EXPECT_EQ(pointsLabelDifference(*home, *fresh), 0);
}

INSTANTIATE_TEST_SUITE_P(
    BothKinds, Round,
    ::testing::Values(
        RoundCase{"MillionLoss",
                  "ButtonMillion",
                  1,
                  {"-----------------BULLSHIT\n", "-----------------BULLSHIT BONUS"},
                  25,
                  MILLION_BOUGHT,
                  0,
                  ""},
        RoundCase{"MillionMainAndBonus",
                  "ButtonMillion",
                  3,
                  {"Lottery won--------------- 25", "Lottery won BONUS--------------- 50"},
                  25,
                  MILLION_BOUGHT,
                  75,
                  MILLION_WON},
        RoundCase{"MillionBonusOnly",
                  "ButtonMillion",
                  5,
                  {"-----------------BULLSHIT\n", "Lottery won BONUS--------------- 50"},
                  25,
                  MILLION_BOUGHT,
                  50,
                  MILLION_WON},
        RoundCase{"HalfMillionWin",
                  "ButtonHalfMillion",
                  3,
                  {"Lottery won--------------- 30"},
                  30,
                  HALF_MILLION_BOUGHT,
                  30,
                  HALF_MILLION_WON},
        RoundCase{"HalfMillionLoss",
                  "ButtonHalfMillion",
                  1,
                  {"-----------------BULLSHIT\n"},
                  30,
                  HALF_MILLION_BOUGHT,
                  0,
                  ""}),
    [](const ::testing::TestParamInfo<RoundCase>& info) { return info.param.name; });

} // namespace
