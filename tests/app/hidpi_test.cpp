// A HiDPI screen, as a headless run at --scale 2 draws it: the same screen at twice the
// resolution, labels rasterised at that resolution, taps in the same screen units.

#include "support/GameBinary.h"
#include "support/PngImage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using enginetest::PngImage;
using enginetest::Rgba;
using enginetest::TempDir;

struct Shots {
    PngImage home;
    PngImage odds;
};

// A new player takes the consent and types a name; the home screen is shot, then ODDS is tapped
// at its place in screen units and the odds panel shot.
std::optional<Shots> play(const TempDir& dir, const std::vector<std::string>& extra) {
    dir.write("s.txt", "frames 5\ntap ButtonRelevantAds\ntype Ann\nkey return\nwait 6\n"
                       "screenshot " +
                           (dir / "home.png").string() +
                           "\ntap 185 716\nwait 1\n"
                           "screenshot " +
                           (dir / "odds.png").string() + "\nquit\n");
    enginetest::GameRun run;
    run.dataDir = dir / "data";
    run.script = dir / "s.txt";
    run.log = dir / "game.log";
    run.output = dir / "terminal.txt";
    run.arguments = extra;
    const int code = enginetest::runGame(run);
    EXPECT_EQ(code, 0) << enginetest::readWholeFile(run.output);
    auto home = PngImage::load(dir / "home.png");
    auto odds = PngImage::load(dir / "odds.png");
    if (code != 0 || !home || !odds) {
        return std::nullopt;
    }
    return Shots{*home, *odds};
}

double luma(const Rgba& c) {
    return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}

// Mean channel difference between the two shots in blocks of 4 x 4 screen units (8 x 8 pixels
// of the 2x shot): where things are and how they look, not how each letter's edge is rasterised.
double blockDifference(const PngImage& twice, const PngImage& once) {
    constexpr int B = 4;
    double sum = 0.0;
    int blocks = 0;
    for (int by = 0; by + B <= once.height(); by += B) {
        for (int bx = 0; bx + B <= once.width(); bx += B) {
            double a[3] = {};
            double b[3] = {};
            for (int y = 0; y < 2 * B; ++y) {
                for (int x = 0; x < 2 * B; ++x) {
                    const Rgba p = twice.at(2 * bx + x, 2 * by + y);
                    a[0] += p.r;
                    a[1] += p.g;
                    a[2] += p.b;
                }
            }
            for (int y = 0; y < B; ++y) {
                for (int x = 0; x < B; ++x) {
                    const Rgba q = once.at(bx + x, by + y);
                    b[0] += q.r;
                    b[1] += q.g;
                    b[2] += q.b;
                }
            }
            for (int c = 0; c < 3; ++c) {
                sum += std::abs(a[c] / (4 * B * B) - b[c] / (B * B));
            }
            ++blocks;
        }
    }
    return sum / (3.0 * blocks);
}

double difference(const PngImage& a, const PngImage& b) {
    double sum = 0.0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const Rgba p = a.at(x, y);
            const Rgba q = b.at(x, y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

// The 1x shot's luma at a 2x pixel, bilinearly scaled up as a renderer scales a 1x picture.
double upscaledLuma(const PngImage& once, int x, int y) {
    const double u = std::clamp((x + 0.5) / 2.0 - 0.5, 0.0, once.width() - 1.0);
    const double v = std::clamp((y + 0.5) / 2.0 - 0.5, 0.0, once.height() - 1.0);
    const int x0 = static_cast<int>(u);
    const int y0 = static_cast<int>(v);
    const int x1 = std::min(x0 + 1, once.width() - 1);
    const int y1 = std::min(y0 + 1, once.height() - 1);
    const double fx = u - x0;
    const double fy = v - y0;
    const double top = luma(once.at(x0, y0)) * (1 - fx) + luma(once.at(x1, y0)) * fx;
    const double bottom = luma(once.at(x0, y1)) * (1 - fx) + luma(once.at(x1, y1)) * fx;
    return top * (1 - fy) + bottom * fy;
}

// Edge energy of a region in 2x pixels (the sum of squared steps between neighbours): an edge
// drawn over one pixel scores twice one smeared over two.
template <class Luma> double edgeEnergy(int left, int top, int width, int height, Luma at) {
    double sum = 0.0;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            const double here = at(x, y);
            sum += std::pow(at(x + 1, y) - here, 2.0) + std::pow(at(x, y + 1) - here, 2.0);
        }
    }
    return sum;
}

class HiDpiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        onceDir_ = new TempDir();
        twiceDir_ = new TempDir();
        once_ = play(*onceDir_, {});
        twice_ = play(*twiceDir_, {"--scale", "2"});
    }
    static void TearDownTestSuite() {
        delete onceDir_;
        delete twiceDir_;
    }
    static inline TempDir* onceDir_ = nullptr;
    static inline TempDir* twiceDir_ = nullptr;
    static inline std::optional<Shots> once_;
    static inline std::optional<Shots> twice_;
};

TEST_F(HiDpiTest, TheSameScreenAtTwiceTheResolutionAndATapAtTheSamePointHitsTheSameButton) {
    ASSERT_TRUE(once_ && twice_);
    EXPECT_EQ(once_->home.width(), 540);
    EXPECT_EQ(twice_->home.width(), 1080);
    EXPECT_EQ(twice_->home.height(), 1920);
    // ODDS opened its panel in both runs...
    ASSERT_GT(difference(once_->home, once_->odds), 30.0);
    // ...and each 2x shot is the 1x one, finer: the same layout, the same panel.
    EXPECT_LT(blockDifference(twice_->home, once_->home), 8.0);
    EXPECT_LT(blockDifference(twice_->odds, once_->odds), 8.0);
}

TEST_F(HiDpiTest, LabelsAreRasterisedAtTheOutputScaleNotScaledUp) {
    ASSERT_TRUE(once_ && twice_);
    // The home screen's tagline, a label over the plain background (2x pixels).
    const int left = 60;
    const int top = 2 * 266;
    const int width = 960;
    const int height = 2 * 32;
    const PngImage& sharp = twice_->home;
    const double rasterised =
        edgeEnergy(left, top, width, height, [&](int x, int y) { return luma(sharp.at(x, y)); });
    const double scaledUp = edgeEnergy(
        left, top, width, height, [&](int x, int y) { return upscaledLuma(once_->home, x, y); });
    ASSERT_GT(scaledUp, 0.0) << "no text in the region";
    EXPECT_GT(rasterised, 1.5 * scaledUp) << rasterised << " vs " << scaledUp;
}

} // namespace
