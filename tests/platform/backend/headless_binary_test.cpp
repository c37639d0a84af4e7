// The real binary, driven headless by an input script, as a bug report or CI run drives it.

#include "support/GameBinary.h"
#include "support/PngImage.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using enginetest::PngImage;
using enginetest::Rgba;
using enginetest::TempDir;
using ::testing::HasSubstr;

struct DemoRun {
    int exitCode = -1;
    std::string output; // stdout and stderr together
};

// The demo scene on the real clock, as a bug report would run it.
DemoRun runDemo(const TempDir& dir, const std::string& script,
                std::vector<std::string> arguments = {}) {
    // The script must be on disk before the game starts, since the game is only given its path.
    dir.write("script.txt", script);
    enginetest::GameRun game;
    game.dataDir = dir / "data";
    game.script = dir / "script.txt";
    game.log = dir / "log.txt";
    game.output = dir / "output.txt";
    // Clearing the field drops any clock preset in GameRun.
    game.clock.clear();
    game.scene = "Demo";
    game.arguments = {"--frames", "3000"};
    // Extra arguments go after the common ones, so a test can add an option without repeating the
    // rest.
    game.arguments.insert(game.arguments.end(), arguments.begin(), arguments.end());
    DemoRun run;
    run.exitCode = enginetest::runGame(game);
    run.output = dir.read("output.txt");
    return run;
}

// The limits leave room for blending and shading. White fails as well, although its green is 255,
// because its red and blue are not below 80.
bool isGreen(const Rgba& c) {
    return c.g > 150 && c.r < 80 && c.b < 80;
}

TEST(HeadlessBinaryTest, ATapOnTheDemoButtonShowsInTheScreenshot) {
    TempDir dir;
    // The two frames before the first screenshot let the scene appear, and the two after the tap
    // let the press take effect before the second one.
    const DemoRun run = runDemo(dir, "frames 2\n"
                                     "screenshot " +
                                         (dir / "before.png").string() +
                                         "\n"
                                         "tap ButtonPress\n"
                                         "frames 2\n"
                                         "screenshot " +
                                         (dir / "after.png").string() +
                                         "\n"
                                         "quit\n");
    // The game's own output is attached to the failure, since a bad exit code says little by
    // itself.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto before = PngImage::load(dir / "before.png");
    const auto after = PngImage::load(dir / "after.png");
    // Both images must have loaded before they are dereferenced below.
    ASSERT_TRUE(before && after);
    EXPECT_EQ(after->width(), 540);
    EXPECT_EQ(after->height(), 960);
    // The marker sprite at (390, 332) is tinted green by the press.
    EXPECT_FALSE(isGreen(before->at(390, 332))) << before->at(390, 332);
    EXPECT_TRUE(isGreen(after->at(390, 332))) << after->at(390, 332);
    // A pixel far from the marker must not change, so a picture that turned green all over would
    // fail.
    EXPECT_EQ(before->at(5, 5), after->at(5, 5)) << "the background is the same";
}

TEST(HeadlessBinaryTest, AnUnknownScriptLineFailsNamingItsLine) {
    TempDir dir;
    const DemoRun run = runDemo(dir, "frames 1\n# fine\nfly to the moon\nquit\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.output, HasSubstr("line 3"));
    EXPECT_THAT(run.output, HasSubstr("fly to the moon"));
}

TEST(HeadlessBinaryTest, ATapOnAMissingObjectEndsWithExitCodeThree) {
    TempDir dir;
    const DemoRun run = runDemo(dir, "tap Nobody\nframes 1\n");
    // A script that parses but can't be carried out ends with 3, which sets it apart from the 1
    // given for a malformed script or option.
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_THAT(dir.read("log.txt"), HasSubstr("input script line 1: no active object 'Nobody'"));
}

TEST(HeadlessBinaryTest, ABadClockOptionIsRefused) {
    TempDir dir;
    // The text has the right shape but February has no 30th, so checking the format alone would
    // not catch it.
    const DemoRun run = runDemo(dir, "quit\n", {"--clock", "2026/02/30 10:00:00"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.output, HasSubstr("--clock"));
}

} // namespace
