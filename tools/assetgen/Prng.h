#pragma once

#include <cstdint>

namespace assetgen {

// Fixed-seed xorshift generator: the art must come out byte-identical on every run, so
// nothing here may read the clock or the system's random device.
class Prng {
public:
    explicit Prng(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}

    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }

    // Uniform float in [0, 1).
    float unit() { return static_cast<float>(next() >> 8) / 16777216.0f; }

    // Uniform float in [lo, hi).
    float between(float lo, float hi) { return lo + (hi - lo) * unit(); }

    // Uniform integer in [lo, hi).
    int range(int lo, int hi) {
        return lo + static_cast<int>(next() % static_cast<std::uint32_t>(hi - lo));
    }

private:
    std::uint32_t state_;
};

} // namespace assetgen
