#pragma once

#include "platform/core/Xorshift.h"

#include <cstdint>

namespace assetgen {

// Fixed-seed xorshift generator: the art must come out byte-identical on every run, so
// nothing here may read the clock or the system's random device.
class Prng {
public:
    explicit Prng(std::uint32_t seed) : bits_(seed) {}

    std::uint32_t next() { return bits_.next(); }

    // Uniform float in [0, 1).
    float unit() { return static_cast<float>(next() >> 8) / 16777216.0f; }

    // Uniform float in [lo, hi).
    float between(float lo, float hi) { return lo + (hi - lo) * unit(); }

    // Uniform integer in [lo, hi).
    int range(int lo, int hi) {
        return lo + static_cast<int>(next() % static_cast<std::uint32_t>(hi - lo));
    }

private:
    engine::Xorshift32 bits_;
};

} // namespace assetgen
