// The real binary, driven headless by an input script, as a bug report or CI run drives it.

#include "support/PngImage.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/wait.h>

namespace {

using enginetest::PngImage;
using enginetest::Rgba;
using enginetest::TempDir;
using ::testing::HasSubstr;

struct GameRun {
    int exitCode = -1;
    std::string output; // stdout and stderr together
};

GameRun runGame(const TempDir& dir, const std::string& script, const std::string& extra = "") {
    dir.write("script.txt", script);
    const std::string command =
        std::string("'") + SCRATCH_BINARY + "' --headless --data-dir '" + (dir / "data").string() +
        "' --input '" + (dir / "script.txt").string() + "' --log '" + (dir / "log.txt").string() +
        "' --scene Demo --frames 3000 " + extra + " 2>&1";
    GameRun run;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        return run;
    }
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get()) != nullptr) {
        run.output += buffer.data();
    }
    const int status = pclose(pipe.release());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

bool isGreen(const Rgba& c) {
    return c.g > 150 && c.r < 80 && c.b < 80;
}

TEST(HeadlessBinaryTest, ATapOnTheDemoButtonShowsInTheScreenshot) {
    TempDir dir;
    const GameRun run = runGame(dir, "frames 2\n"
                                     "screenshot " +
                                         (dir / "before.png").string() +
                                         "\n"
                                         "tap ButtonPress\n"
                                         "frames 2\n"
                                         "screenshot " +
                                         (dir / "after.png").string() +
                                         "\n"
                                         "quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto before = PngImage::load(dir / "before.png");
    const auto after = PngImage::load(dir / "after.png");
    ASSERT_TRUE(before && after);
    EXPECT_EQ(after->width(), 540);
    EXPECT_EQ(after->height(), 960);
    // The marker sprite at (390, 332) is tinted green by the press.
    EXPECT_FALSE(isGreen(before->at(390, 332))) << before->at(390, 332);
    EXPECT_TRUE(isGreen(after->at(390, 332))) << after->at(390, 332);
    EXPECT_EQ(before->at(5, 5), after->at(5, 5)) << "the background is the same";
}

TEST(HeadlessBinaryTest, AnUnknownScriptLineFailsNamingItsLine) {
    TempDir dir;
    const GameRun run = runGame(dir, "frames 1\n# fine\nfly to the moon\nquit\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.output, HasSubstr("line 3"));
    EXPECT_THAT(run.output, HasSubstr("fly to the moon"));
}

TEST(HeadlessBinaryTest, ATapOnAMissingObjectEndsWithExitCodeThree) {
    TempDir dir;
    const GameRun run = runGame(dir, "tap Nobody\nframes 1\n");
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_THAT(dir.read("log.txt"), HasSubstr("input script line 1: no active object 'Nobody'"));
}

TEST(HeadlessBinaryTest, ABadClockOptionIsRefused) {
    TempDir dir;
    const GameRun run = runGame(dir, "quit\n", "--clock '2026/02/30 10:00:00'");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.output, HasSubstr("--clock"));
}

} // namespace
