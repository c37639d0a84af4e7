/*
 * Draws integers from a seeded engine; Random's calls share one generator, created on first use.
 */
#include "platform/core/Random.h"

namespace engine {

int SeededRandom::range(int a, int b) {
    if (b <= a) {
        return a;
    }
    // The distribution includes both ends, hence b - 1: range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> dist(a, b - 1);
    return dist(engine_);
}

namespace {
SeededRandom& global() {
    static SeededRandom r{std::random_device{}()};
    return r;
}
} // namespace

void Random::seed(std::uint64_t s) {
    global().seed(s);
}

RandomSource& Random::source() {
    return global();
}

} // namespace engine
