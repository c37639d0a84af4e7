#include "platform/backend/WindowGeometry.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using engine::PixelRect;

struct GeometryCase {
    const char* name;
    PixelRect usable;
    PixelRect expected;
};

// Names a case in test output.
void PrintTo(const GeometryCase& c, std::ostream* out) {
    *out << c.name;
}

class FirstWindowTest : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(FirstWindowTest, FitsThePortraitViewIntoTheUsableAreaCentred) {
    const GeometryCase& c = GetParam();
    EXPECT_EQ(engine::firstWindowRect(c.usable, 540, 960), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, FirstWindowTest,
    ::testing::Values(
        // A laptop: 768 high less a 28-pixel panel; the old 960-high window was cut off.
        GeometryCase{"Laptop1366x768", {0, 28, 1366, 740}, {496, 65, 374, 666}},
        GeometryCase{"FullHd", {0, 0, 1920, 1040}, {697, 52, 526, 936}},
        // A second monitor to the right keeps its own origin.
        GeometryCase{"SecondMonitor", {1920, 0, 1280, 1024}, {2301, 51, 518, 921}},
        // A landscape-narrow usable area (a side dock): the width limits the window.
        GeometryCase{"NarrowArea", {0, 0, 400, 1000}, {14, 170, 372, 660}},
        // Too small for even the minimum: the minimum wins, still centred.
        GeometryCase{"TinyScreen", {0, 0, 320, 480}, {-26, -90, 372, 660}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowGeometryTest, TheMinimumKeepsTheSmallestLabelReadable) {
    const PixelRect least = engine::minimumWindowSize(540, 960);
    EXPECT_EQ(least, (PixelRect{0, 0, 372, 660}));
    // The smallest label drawn in the smallest window is still READABLE_TEXT_PIXELS high.
    EXPECT_GE(engine::SMALLEST_LABEL_SIZE * least.height, engine::READABLE_TEXT_PIXELS * 960);
    EXPECT_GE(engine::SMALLEST_LABEL_SIZE * least.width, engine::READABLE_TEXT_PIXELS * 540);
}

} // namespace
