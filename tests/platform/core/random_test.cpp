// The contract every draw leans on: range(a, b) gives a to b - 1, each as often as the others,
// the same numbers again for the same seed, and a when the range is empty.

#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <vector>

namespace {

using engine::SeededRandom;

TEST(RandomTest, RangeIncludesItsLowerBoundAndExcludesItsUpperOne) {
    struct Case {
        int a;
        int b;
    };
    const Case cases[] = {
        {0, 1}, {1, 4}, {-3, 2}, {5, 6}, {INT_MIN, INT_MIN + 3}, {INT_MAX - 3, INT_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "[" << c.a << ", " << c.b << ")");
        SeededRandom random(11);
        std::map<int, int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int value = random.range(c.a, c.b);
            ASSERT_GE(value, c.a);
            ASSERT_LT(value, c.b);
            ++seen[value];
        }
        // Every value of a small range turns up, the last one included.
        const long long width = static_cast<long long>(c.b) - c.a;
        EXPECT_EQ(static_cast<long long>(seen.size()), width);
        EXPECT_TRUE(seen.contains(c.b - 1));
    }
}

TEST(RandomTest, AnEmptyOrReversedRangeGivesItsLowerBound) {
    SeededRandom random(3);
    EXPECT_EQ(random.range(7, 7), 7);
    EXPECT_EQ(random.range(7, 2), 7);
    EXPECT_EQ(random.range(-1, -5), -1);
}

TEST(RandomTest, EveryValueIsAboutEquallyLikely) {
    // Chi-square over 6 values, 60000 draws: 5 degrees of freedom, 20.5 is the 0.1% tail. A bound
    // off by one (a value never drawn, or one drawn twice as often) lands far beyond it.
    constexpr int VALUES = 6;
    constexpr int DRAWS = 60000;
    SeededRandom random(20261224);
    std::vector<int> counts(VALUES, 0);
    for (int i = 0; i < DRAWS; ++i) {
        ++counts[static_cast<std::size_t>(random.range(10, 10 + VALUES) - 10)];
    }
    const double expected = static_cast<double>(DRAWS) / VALUES;
    double chiSquare = 0.0;
    for (const int n : counts) {
        chiSquare += (n - expected) * (n - expected) / expected;
    }
    EXPECT_LT(chiSquare, 20.5);
}

TEST(RandomTest, TheSameSeedGivesTheSameNumbersAndReseedingStartsThemAgain) {
    SeededRandom first(42);
    SeededRandom second(42);
    SeededRandom other(43);
    std::vector<int> a;
    std::vector<int> b;
    std::vector<int> c;
    for (int i = 0; i < 50; ++i) {
        a.push_back(first.range(0, 1000000));
        b.push_back(second.range(0, 1000000));
        c.push_back(other.range(0, 1000000));
    }
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    first.seed(42);
    std::vector<int> again;
    for (int i = 0; i < 50; ++i) {
        again.push_back(first.range(0, 1000000));
    }
    EXPECT_EQ(again, a);
}

TEST(RandomTest, TheProcessWideSourceFollowsItsSeed) {
    engine::Random::seed(5);
    const int first = engine::Random::range(0, 1000000);
    const int second = engine::Random::source().range(0, 1000000);
    engine::Random::seed(5);
    EXPECT_EQ(engine::Random::range(0, 1000000), first);
    EXPECT_EQ(engine::Random::range(0, 1000000), second);
}

} // namespace
