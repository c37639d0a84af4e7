#pragma once
// Uniform random integers for the game's draws. `range(a, b)` includes a and excludes b.
// The process-wide generator is seeded from the system at start; only tests and the
// --seed option seed it. Pure decisions take a RandomSource& so tests can hand in their own.

#include <cstdint>
#include <random>

namespace engine {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniformly random integer from a (included) to b (excluded). b <= a gives a.
    virtual int range(int a, int b) = 0;
};

// Mersenne-twister source; deterministic for a given seed.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}
    int range(int a, int b) override;
    void seed(std::uint64_t s) { engine_.seed(s); }

private:
    std::mt19937_64 engine_;
};

class Random {
public:
    static int range(int a, int b) { return source().range(a, b); }
    static void seed(std::uint64_t s);
    // The process-wide source, for code that takes a RandomSource&.
    static RandomSource& source();
};

} // namespace engine
