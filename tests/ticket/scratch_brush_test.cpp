/*
 * Checks the scratching of a ticket's cover, from a pointer stroke to the percentage uncovered. A
 * stroke is cut to the part over the cover and split into stamps, a world position is scaled to
 * texture pixels, and a square painted there changes the texture and the mask together. The mask
 * tells new pixels from those already gone, and the percentage is taken from such a count. Most
 * cases are tables run through parameterized tests.
 */
#include "ticket/ScratchBrush.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace {

constexpr int SIDE = 128;
const engine::Color OPAQUE{0.8f, 0.8f, 0.8f, 1.0f};

// One brush position and the inclusive pixel range it should clear. The range is already cut to
// the texture, so it can be smaller than the brush.
struct SquareCase {
    const char* what;
    engine::Vec2 pos;
    // The cleared pixels: every (x, y) with x in [minX, maxX] and y in [minY, maxY]; none when
    // minX > maxX.
    int minX, maxX, minY, maxY;
};

// GoogleTest finds this through the argument's namespace and prints the name in a failure instead
// of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const SquareCase& c) {
    return out << c.what;
}

class BrushSquareTest : public ::testing::TestWithParam<SquareCase> {};

TEST_P(BrushSquareTest, ClearsExactlyTheTruncatedSquare) {
    const SquareCase& c = GetParam();
    engine::Texture texture(SIDE, SIDE, OPAQUE);
    CoverMask mask(SIDE, SIDE);
    // On a fresh mask the return value is the whole cleared area, which is why it can be compared
    // with the full count below.
    const int fresh =
        paintSquare(texture, mask, c.pos, {BRUSH_SIZE, BRUSH_SIZE}, engine::Color::clear());

    long long expected = 0;
    for (int x = 0; x < SIDE; ++x) {
        for (int y = 0; y < SIDE; ++y) {
            const bool inside = x >= c.minX && x <= c.maxX && y >= c.minY && y <= c.maxY;
            expected += inside ? 1 : 0;
            // Asserting stops at the first wrong pixel; otherwise one shifted square could report
            // hundreds of failures.
            ASSERT_EQ(texture.getPixel(x, y).a, inside ? 0.0f : 1.0f) << "pixel " << x << "," << y;
            ASSERT_EQ(mask.isUncovered(x, y), inside) << "mask " << x << "," << y;
        }
    }
    EXPECT_EQ(texture.transparentPixels(), expected);
    EXPECT_EQ(fresh, expected);
    EXPECT_EQ(mask.uncoveredCount(), expected);
}

// Each column is pos - 15 + i cut to an int, for i from 0 to 29: 64.7 gives 49.7 to 78.7, so
// 49..78. Values no int can hold, and NaN, must be turned away before the conversion, which is
// undefined for them in C++.
INSTANTIATE_TEST_SUITE_P(
    Positions, BrushSquareTest,
    ::testing::Values(SquareCase{"centre: 30 columns from pos - 15", {64, 64}, 49, 78, 49, 78},
                      SquareCase{"fractions truncate", {64.7f, 20.2f}, 49, 78, 5, 34},
                      SquareCase{"lower-left corner, the rest falls outside", {5, 5}, 0, 19, 0, 19},
                      // -14.5 + i truncates toward zero: -0.5 and 0.5 both land in column 0.
                      SquareCase{
                          "negative fractions truncate toward zero", {0.5f, 64}, 0, 14, 49, 78},
                      SquareCase{"upper-right corner", {127, 127}, 112, 127, 112, 127},
                      SquareCase{"far edge of the texture", {128, 64}, 113, 127, 49, 78},
                      SquareCase{"wholly outside", {-40, 64}, 1, 0, 1, 0},
                      SquareCase{"beyond any int", {3e10f, -3e10f}, 1, 0, 1, 0},
                      SquareCase{"not a number", {std::nanf(""), 64}, 1, 0, 1, 0}));

TEST(BrushSquare, RowsCountFromTheBottomOfThePicture) {
    engine::Texture texture(SIDE, SIDE, OPAQUE);
    CoverMask mask(SIDE, SIDE);
    paintSquare(texture, mask, {64, 20}, {BRUSH_SIZE, BRUSH_SIZE}, engine::Color::clear());
    // The stored rows run top to bottom: y = 5..34 are rows 93..122 of the picture.
    const auto alphaAtRow = [&](int row) {
        // Four bytes a pixel with alpha last. Column 64 lies inside the painted columns 49..78, so
        // only the row decides the result.
        return texture.pixels()[(static_cast<std::size_t>(row) * SIDE + 64) * 4 + 3];
    };
    EXPECT_EQ(alphaAtRow(SIDE - 1 - 5), 0);
    EXPECT_EQ(alphaAtRow(SIDE - 1 - 34), 0);
    // Rows 92 and 123 are the direct neighbours of the square, so a shift by a single row in
    // either direction fails.
    EXPECT_EQ(alphaAtRow(SIDE - 1 - 35), 255);
    EXPECT_EQ(alphaAtRow(SIDE - 1 - 4), 255);
}

// Overlapping stamps: every pixel counts once, so the count is the size of the union.
TEST(BrushCount, CountsEachPixelOnceHoweverOftenItIsScratched) {
    engine::Texture texture(SIDE, SIDE, OPAQUE);
    CoverMask mask(SIDE, SIDE);
    const engine::Vec2 size{BRUSH_SIZE, BRUSH_SIZE};
    EXPECT_EQ(paintSquare(texture, mask, {64, 64}, size, engine::Color::clear()), 900);
    EXPECT_EQ(paintSquare(texture, mask, {64, 64}, size, engine::Color::clear()), 0);
    // This stamp covers columns 64..93 and the first one 49..78. They share 15 columns, which
    // leaves 15 * 30 new pixels.
    EXPECT_EQ(paintSquare(texture, mask, {79, 64}, size, engine::Color::clear()), 450);
    // Columns 56..85, rows 64..93: the lower half lies on the first two.
    EXPECT_EQ(paintSquare(texture, mask, {71.5f, 79}, size, engine::Color::clear()), 450);
    EXPECT_EQ(mask.uncoveredCount(), 900 + 450 + 450);
    // Painting a cleared pixel again must leave both records alike, or the texture and the mask
    // would drift apart.
    EXPECT_EQ(texture.transparentPixels(), mask.uncoveredCount());
}

struct PercentageCase {
    int drawn;
    int total;
    int percentage;
};

std::ostream& operator<<(std::ostream& out, const PercentageCase& c) {
    return out << c.drawn << " of " << c.total << " is " << c.percentage << "%";
}

class PercentageTest : public ::testing::TestWithParam<PercentageCase> {};

TEST_P(PercentageTest, TruncatedWholeNumber) {
    const PercentageCase& c = GetParam();
    // The share is drawn * 100 / total with the fraction dropped, so 100 appears only once the
    // last pixel is gone. A total of zero or less gives 0 instead of a division.
    EXPECT_EQ(percentageOf(c.drawn, c.total), c.percentage) << c.drawn << " of " << c.total;
}

constexpr int COVER = 128 * 128;

// The result is not capped at 100: the last case yields 214748364700 / 16384, cut to 13107199. Its
// product is far beyond 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Counts, PercentageTest,
    ::testing::Values(PercentageCase{0, COVER, 0},          // fresh
                      PercentageCase{900, COVER, 5},        // one stamp: 90000 / 16384
                      PercentageCase{3441, COVER, 21},      // 344100 / 16384 = 21.002
                      PercentageCase{3440, COVER, 20},      // 20.996: not past 20
                      PercentageCase{COVER - 1, COVER, 99}, // one pixel short of all
                      PercentageCase{COVER, COVER, 100},    // all of it
                      PercentageCase{1, 100, 1}, PercentageCase{1, 101, 0},
                      PercentageCase{900, 0, 0},  // a cover without pixels
                      PercentageCase{900, -4, 0}, // nonsense total
                      // 64-bit product: no wrap into a negative percentage
                      PercentageCase{std::numeric_limits<int>::max(), COVER, 13107199}));

TEST(CoverPixelCount, WidthTimesHeight) {
    EXPECT_EQ(coverPixelCount(128, 128), 16384);
    EXPECT_EQ(coverPixelCount(96, 0), 0);
    EXPECT_EQ(coverPixelCount(0, 0), 0);
}

TEST(TextureCoordinates, ScaleTheHitInsideTheBoundsToTheWholeTexture) {
    // Left, bottom, width and height: the box ends at x = -0.36 and y = 1.64.
    const engine::Rect bounds{-1.64f, 0.36f, 1.28f, 1.28f};
    const auto at = [&](float x, float y) { return textureCoordinates({x, y}, bounds, 128, 128); };
    // (-1.0 + 1.64) / 1.28 is 0.5, and half of 128 is 64. The tolerance absorbs float rounding.
    EXPECT_NEAR(at(-1.0f, 1.0f).x, 64.0f, 1e-3f);
    EXPECT_NEAR(at(-1.0f, 1.0f).y, 64.0f, 1e-3f);
    EXPECT_NEAR(at(-1.64f, 0.36f).x, 0.0f, 1e-3f);
    // The top edge maps to 128, one past the last pixel row, 127.
    EXPECT_NEAR(at(-0.36f, 1.64f).y, 128.0f, 1e-3f);
    // Not clamped: the caller's brush skips what falls outside.
    EXPECT_LT(at(-2.0f, 1.0f).x, 0.0f);
    // A texture wider than the box is scaled per axis.
    const engine::Vec2 wide = textureCoordinates({-1.0f, 1.0f}, bounds, 256, 64);
    EXPECT_NEAR(wide.x, 128.0f, 1e-3f);
    EXPECT_NEAR(wide.y, 32.0f, 1e-3f);
}

// One pointer move in world units, which may start or end off the cover.
struct StrokeCase {
    const char* what;
    engine::Vec2 from, to;
    int stamps; // expected count; -1: at least two
};

std::ostream& operator<<(std::ostream& out, const StrokeCase& c) {
    return out << c.what;
}

class StrokeStampsTest : public ::testing::TestWithParam<StrokeCase> {};

// A cover of 128 x 128 pixels over the box (0, 0) - (1.28, 1.28): 100 pixels a world unit.
TEST_P(StrokeStampsTest, StampsLieOnThePartOverTheCoverNoFartherApartThanHalfTheBrush) {
    const StrokeCase& c = GetParam();
    const engine::Rect box{0.0f, 0.0f, 1.28f, 1.28f};
    // Each stamp's `along` is a fraction of the whole move, not of the clipped part: going from x
    // = -1 to 3, the cover's left edge at 0 is 0.25.
    const auto stamps = strokeStamps(c.from, c.to, box, 128, 128);
    if (c.stamps >= 0) {
        EXPECT_EQ(static_cast<int>(stamps.size()), c.stamps);
    } else {
        EXPECT_GE(stamps.size(), 2u);
    }
    for (std::size_t i = 0; i < stamps.size(); ++i) {
        const engine::Vec2 p = stamps[i].world;
        EXPECT_TRUE(box.contains(p)) << i << ": " << p.x << "," << p.y;
        // On the segment, where `along` says.
        EXPECT_NEAR(p.x, c.from.x + (c.to.x - c.from.x) * stamps[i].along, 1e-5f);
        EXPECT_NEAR(p.y, c.from.y + (c.to.y - c.from.y) * stamps[i].along, 1e-5f);
        if (i > 0) {
            const float gap = std::hypot(p.x - stamps[i - 1].world.x, p.y - stamps[i - 1].world.y);
            // A hundred pixels a world unit turns the gap into pixels, and half the brush is 15.
            // Wider gaps would still overlap up to 30, but with less to spare.
            EXPECT_LE(gap * 100.0f, BRUSH_SIZE * 0.5f + 1e-3f) << i;
            // Strictly rising values keep the stamps in the stroke's direction and rule out a
            // repeated one.
            EXPECT_GT(stamps[i].along, stamps[i - 1].along);
        }
    }
}

// The gaps are the clipped length over 15 pixels, rounded up: 128 / 15 = 8.5 makes 9 gaps and 10
// stamps, while 14 pixels make one gap and 2 stamps. A move of no length has no gap to divide by,
// yet still leaves one stamp on the cover.
INSTANTIATE_TEST_SUITE_P(
    Strokes, StrokeStampsTest,
    ::testing::Values(StrokeCase{"held still on the cover", {0.6f, 0.6f}, {0.6f, 0.6f}, 1},
                      StrokeCase{"held still beside it", {2.0f, 0.6f}, {2.0f, 0.6f}, 0},
                      StrokeCase{"a short move: its two ends", {0.2f, 0.2f}, {0.3f, 0.2f}, 2},
                      StrokeCase{"just under half a brush", {0.2f, 0.2f}, {0.34f, 0.2f}, 2},
                      StrokeCase{"across, 128 pixels: 9 gaps", {-1.0f, 0.6f}, {3.0f, 0.6f}, 10},
                      StrokeCase{"diagonal, corner to corner", {-0.5f, -0.5f}, {2.0f, 2.0f}, -1},
                      StrokeCase{"passing beside it", {-1.0f, 1.5f}, {3.0f, 1.5f}, 0},
                      StrokeCase{"ending on it", {-3.0f, 0.6f}, {0.1f, 0.6f}, 2},
                      StrokeCase{"not a number", {std::nanf(""), 0.6f}, {0.6f, 0.6f}, 0}));

// The clipped part reaches the cover's edges: a stroke across leaves no uncut strip there.
TEST(StrokeStamps, AStrokeAcrossStampsRightAtBothEdges) {
    const engine::Rect box{0.0f, 0.0f, 1.28f, 1.28f};
    const auto stamps = strokeStamps({-1.0f, 0.6f}, {3.0f, 0.6f}, box, 128, 128);
    // Without a stamp, front() and back() below would be undefined, so the test has to end here.
    ASSERT_FALSE(stamps.empty());
    EXPECT_NEAR(stamps.front().world.x, 0.0f, 1e-4f);
    EXPECT_NEAR(stamps.back().world.x, 1.28f, 1e-4f);
    // Scaling to pixels divides by the box's width, so a width of zero has to give no stamps, even
    // for a stroke that touches the box.
    EXPECT_TRUE(
        strokeStamps({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, 128, 128).empty())
        << "a box of no width";
}

} // namespace
