/*
 * Checks that addPoints returns exact sums up to the largest 32-bit value and throws
 * std::overflow_error one point beyond it.
 */
#include "player/Points.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace {

TEST(AddPointsTest, AddsOrRefusesToWrapRound) {
    EXPECT_EQ(addPoints(40, 250), 290);
    EXPECT_EQ(addPoints(-10, 5), -5);
    const std::int32_t top = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(addPoints(top - 250, 250), top);
    EXPECT_THROW(addPoints(top - 249, 250), std::overflow_error);
}

} // namespace
