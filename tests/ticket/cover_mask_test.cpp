/*
 * Pins down how a cover mask packs its pixels into bytes, counts the uncovered ones and takes in a
 * saved state. Rectangles include both corners and count y upward, while the packed bits start at
 * the top row. Marking and merging both report only the newly uncovered pixels, which is what the
 * running count grows by.
 */
#include "ticket/CoverMask.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

TEST(CoverMask, PacksRowsFromTheTopLowestBitFirst) {
    CoverMask mask(5, 3); // 15 bits, 2 bytes
    EXPECT_EQ(mask.bytes(), (std::vector<std::uint8_t>{0, 0}));
    mask.markRect(0, 2, 0, 2); // top-left pixel: bit 0
    mask.markRect(4, 2, 4, 2); // top-right: bit 4
    mask.markRect(1, 1, 3, 1); // middle row, x 1..3: bits 6, 7, 8
    mask.markRect(4, 0, 4, 0); // bottom-right: bit 14
    // A pixel's bit is (2 - y) * 5 + x, so (1, 1) is bit 6 and (4, 0) is bit 14. Bits 0, 4, 6 and
    // 7 land in the first byte, 8 and 14 in the second.
    EXPECT_EQ(mask.bytes(), (std::vector<std::uint8_t>{0b1101'0001, 0b0100'0001}));
    EXPECT_EQ(mask.uncoveredCount(), 6);
    EXPECT_TRUE(mask.isUncovered(0, 2));
    EXPECT_TRUE(mask.isUncovered(2, 1));
    EXPECT_FALSE(mask.isUncovered(0, 0));
    EXPECT_FALSE(mask.isUncovered(5, 0)) << "outside";
    EXPECT_FALSE(mask.isUncovered(-1, 2)) << "outside";
}

struct RectCase {
    int x0, y0, x1, y1;
    int fresh;
};

// A 20 x 4 mask with x 3..12 of row y 1 already uncovered; rows cross byte boundaries.
TEST(CoverMask, MarkingCountsOnlyPixelsNotUncoveredBefore) {
    // The order matters, since each count rests on the marks before it: the row adds 20 - 10, the
    // rest 80 - 20.
    const RectCase cases[] = {
        {3, 1, 12, 1, 0},  // the same run again
        {0, 1, 19, 1, 10}, // the whole row around it
        {0, 0, 19, 3, 60}, // everything else
        {7, 2, 7, 2, 0},   // one pixel, already gone
    };
    CoverMask mask(20, 4);
    ASSERT_EQ(mask.markRect(3, 1, 12, 1), 10);
    int total = 10;
    for (const RectCase& c : cases) {
        EXPECT_EQ(mask.markRect(c.x0, c.y0, c.x1, c.y1), c.fresh) << c.x0 << "," << c.y0;
        total += c.fresh;
        EXPECT_EQ(mask.uncoveredCount(), total);
    }
    EXPECT_EQ(total, 80);
}

TEST(CoverMask, MergeAddsASavedStateOnTopOfWhatIsGone) {
    CoverMask saved(16, 16);
    saved.markRect(0, 0, 7, 7);
    CoverMask mask(16, 16);
    mask.markRect(4, 4, 11, 11);
    // The two 8 x 8 squares share x and y 4..7, so 16 of the saved pixels are not new.
    EXPECT_EQ(mask.merge(saved.bytes()), 64 - 16);
    EXPECT_EQ(mask.uncoveredCount(), 64 + 64 - 16);
    EXPECT_TRUE(mask.isUncovered(0, 0));
    EXPECT_TRUE(mask.isUncovered(11, 11));
    EXPECT_FALSE(mask.isUncovered(12, 0));
}

TEST(CoverMask, MergeRefusesAStateThatDoesNotFitAndChangesNothing) {
    CoverMask mask(5, 3);
    mask.markRect(0, 0, 1, 0);
    const auto before = mask.bytes();
    const std::vector<std::vector<std::uint8_t>> bad = {
        {}, {0xFF}, {0, 0, 0}, {0, 0b1000'0000} /* bit 15 lies past the 15 pixels */};
    // One mask serves all the states, so a refused state that left a bit behind would show here.
    for (const auto& state : bad) {
        EXPECT_THROW(mask.merge(state), std::invalid_argument) << state.size() << " bytes";
        EXPECT_EQ(mask.bytes(), before);
        EXPECT_EQ(mask.uncoveredCount(), 2);
    }
}

TEST(CoverMask, SizeOfThePackedForm) {
    EXPECT_EQ(CoverMask::packedSize(128, 128), 2048u);
    EXPECT_EQ(CoverMask::packedSize(5, 3), 2u);
    EXPECT_EQ(CoverMask::packedSize(0, 3), 0u);
    EXPECT_TRUE(CoverMask(0, 0).bytes().empty());
}

} // namespace
